/*
 * Sends requests through a chain of interceptors. The request method turns its arguments into
 * RequestOptions and hands them to fetch, which runs onRequest on the links, sends, and then runs
 * onReply, or onError after a failure until a link supplies a reply. A retry comes back into fetch
 * with the original options and the next attempt number. noteRequest and download only fill in
 * arguments for request. Running calls use the service's chain, cookie manager and network
 * manager, so the service must outlive them.
 */
#include "pelk_video_paly/apis/request_service.h"

#include "pelk_video_paly/apis/cookie_manager.h"
#include "pelk_video_paly/apis/cookie_scope.h"
#include "pelk_video_paly/apis/cookie_text.h"
#include "pelk_video_paly/apis/header_values.h"
#include "pelk_video_paly/apis/http_transport.h"
#include "pelk_video_paly/apis/pre_handle_interceptor.h"
#include "pelk_video_paly/apis/request_log_interceptor.h"
#include "pelk_video_paly/apis/retry_interceptor.h"
#include "pelk_video_paly/apis/shell_values.h"
#include "pelk_video_paly/config/config.h"
#include "toolkit/core/singletons.h"
#include "toolkit/net/network_access.h"

namespace pelk {

// The order of the links matters. The retry link stands before the log link, so a failure that a
// retry takes over never reaches the log link's onError; only the last attempt's failure does.
RequestService::RequestService() : m_manager(toolkit::createNetworkAccessManager()) {
    m_chain.push_back(std::make_unique<PreHandleInterceptor>());
    auto cookies = std::make_unique<CookieManager>(m_jar);
    // The pointer is taken before ownership moves into the chain. It stays valid because links are
    // only ever appended, and growing the vector does not move the objects they point to.
    m_cookies = cookies.get();
    m_chain.push_back(std::move(cookies));
    m_chain.push_back(std::make_unique<RetryInterceptor>());
    m_chain.push_back(std::make_unique<RequestLogInterceptor>());
}

RequestService::~RequestService() = default;

std::string RequestService::BASE_URL() {
    return Config::cloudHost();
}

// The new link runs last and sees an error only if no earlier link resolved it. Add links before
// sending: growing the vector while a fetch is suspended inside its loop over the chain would
// invalidate that loop's iterators.
void RequestService::addInterceptor(std::unique_ptr<Interceptor> interceptor) {
    m_chain.push_back(std::move(interceptor));
}

toolkit::Task<HttpReply> RequestService::request(std::string path, RequestArgs args) {
    RequestOptions request;
    request.baseUrl = args.baseUrl.value_or(BASE_URL());
    request.path = std::move(path);
    request.query = std::move(args.query);
    request.data = std::move(args.data);
    request.form = std::move(args.form);
    request.rawBody = args.rawBody;
    request.connectTimeoutMs = kConnectTimeoutMs;
    request.receiveTimeoutMs = kReceiveTimeoutMs;
    request.setHeader("Content-Type", "application/json");
    if (const auto agent = shellValues().launchArg("userAgent")) request.setHeader("User-Agent", *agent);
    request.method = methodText(args.method);
    // The caller's options are applied after the defaults, so they have the last word on method,
    // headers and time-outs.
    if (args.options) {
        if (args.options->method) request.method = *args.options->method;
        for (auto& [name, value] : args.options->headers) request.setHeader(name, value);
        if (args.options->connectTimeoutMs) request.connectTimeoutMs = *args.options->connectTimeoutMs;
        if (args.options->receiveTimeoutMs) request.receiveTimeoutMs = *args.options->receiveTimeoutMs;
        if (args.options->maxJsonBytes) request.maxJsonBytes = *args.options->maxJsonBytes;
        request.readJson = args.options->readJson;
    }
    // The JSON content type does not describe a form body. This runs after the options, so a
    // Content-Type given there goes too.
    if (request.form) request.removeHeader("Content-Type");
    // Runs once all headers are in place, so those from the caller's options are filtered as well.
    dropUnsafeHeaders(request.headers);
    // However steadily a server drips, the exchange ends when both time-outs have run.
    request.deadlineMs = request.connectTimeoutMs + request.receiveTimeoutMs;
    // A call that takes a larger JSON reply (an AI result) reads up to that bound.
    request.maxBodyBytes =
        args.saveTo.isEmpty()
            ? std::max<std::int64_t>(kMaxReplyBytes, static_cast<std::int64_t>(request.maxJsonBytes))
            : kMaxDownloadBytes;
    // Moved only now, because the choice of the body bound above still reads saveTo.
    request.saveTo = std::move(args.saveTo);
    // A call without a token of its own uses the service's shared one. Attempts count from 0.
    HttpReply reply = co_await fetch(std::move(request), args.cancelToken.value_or(m_sharedToken), 0);
    co_return reply;
}

toolkit::Task<HttpReply> RequestService::fetch(RequestOptions original, CancelToken cancelToken,
                                               int attempt) {
    // The links change this copy only. The original stays as it was for sendAgain, so a retry does
    // not start with what the links added the first time.
    RequestOptions request = original;
    std::optional<HttpReply> reply;
    std::optional<HttpError> error;
    // Failures are stored and handled further down because C++ does not allow co_await inside a
    // catch block.
    try {
        for (auto& link : m_chain) co_await link->onRequest(request);
        // The callback passes redirect replies to the cookie manager, since onReply runs only on
        // the reply that sendOnce returns.
        reply = co_await sendOnce(*m_manager, request, cancelToken,
                                  [this](const HttpReply& redirect) { m_cookies->keepCookiesOf(redirect); });
    } catch (const HttpError& failure) {
        error = failure;
    } catch (const std::exception& failure) {
        // Other exceptions are wrapped, so the onError links have a single error type to deal
        // with.
        error = HttpError(HttpErrorType::unknown, request, failure.what());
    }
    if (reply) {
        try {
            for (auto& link : m_chain) co_await link->onReply(*reply);
            HttpReply done = *reply;
            co_return done;
        } catch (const HttpError& failure) {
            // A link can turn a reply into a failure by throwing HttpError from onReply; it then
            // takes the same path as a failed send.
            error = failure;
        }
    }
    ErrorContext context;
    context.attempt = attempt;
    // fetch takes its parameters by value, so the new coroutine owns its copies and does not
    // depend on this closure staying alive.
    context.sendAgain = [this, original, cancelToken, attempt] {
        return fetch(original, cancelToken, attempt + 1);
    };
    for (auto& link : m_chain) {
        // The first link to give a reply ends the loop. If a link throws, as when a retry fails,
        // the exception leaves fetch at once and the later links are not asked about this
        // attempt's error.
        auto resolved = co_await link->onError(*error, context);
        if (resolved) {
            HttpReply done = *resolved;
            co_return done;
        }
    }
    throw HttpError(*error);
}

toolkit::Task<HttpReply> RequestService::noteRequest(std::string path,
                                                     std::vector<std::pair<std::string, std::string>> query,
                                                     std::optional<Json> data, RequestMethod method,
                                                     CallOptions options) {
    RequestArgs args;
    args.baseUrl = Config::noteApiHost();
    args.method = method;
    args.query = std::move(query);
    args.data = std::move(data);
    args.options = std::move(options);
    // Added behind the caller's headers, so request applies these two last.
    args.options->headers.emplace_back("cookie", shellValues().cookies());
    args.options->headers.emplace_back("referer", Config::pelkUrl());
    HttpReply reply = co_await request(std::move(path), std::move(args));
    co_return reply;
}

toolkit::Task<HttpReply> RequestService::download(std::string url, QString savePath, CallOptions options) {
    RequestArgs args;
    args.options = std::move(options);
    args.rawBody = true;
    // A non-empty path is what makes request choose the 1 GiB download bound instead of the reply
    // bound.
    args.saveTo = std::move(savePath);
    HttpReply reply = co_await request(std::move(url), std::move(args));
    co_return reply;
}

HeaderList RequestService::getCloudDriveHeaders() const {
    HeaderList headers;
    if (const auto agent = shellValues().launchArg("userAgent")) headers.emplace_back("User-Agent", *agent);
    headers.emplace_back("cookie", shellValues().cookies());
    headers.emplace_back("referer", Config::pelkUrl());
    dropUnsafeHeaders(headers);
    return headers;
}

void RequestService::setCookies(const std::string& address, const std::string& cookieText) {
    // Parsed before the address is checked, so malformed text throws even for an address outside
    // the scope; well-formed text for such an address is silently ignored.
    const auto pairs = shellCookiePairs(cookieText);
    const QUrl url(QString::fromStdString(address));
    if (!CookieScope::allows(url)) return;
    m_jar.setShellCookies(pairs, url);
}

RequestService& service() {
    return toolkit::Singleton<RequestService>::instance();
}

}  // namespace pelk
