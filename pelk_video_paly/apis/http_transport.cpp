#include "pelk_video_paly/apis/http_transport.h"

#include <QHttpMultiPart>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSaveFile>
#include <algorithm>

#include "pelk_video_paly/apis/cookie_scope.h"
#include "toolkit/async/completer.h"
#include "toolkit/core/errors.h"
#include "toolkit/json/json_parse.h"
#include "toolkit/time/clock.h"

namespace pelk {

namespace {

ReplyHeaderMap readHeaders(const QNetworkReply& reply) {
    ReplyHeaderMap out;
    for (const auto& [name, value] : reply.rawHeaderPairs()) {
        auto& values = out[name.toLower().toStdString()];
        // The access manager folds repeated Set-Cookie lines with a newline.
        const auto parts = name.compare("set-cookie", Qt::CaseInsensitive) == 0 ? value.split('\n')
                                                                                : QList<QByteArray>{value};
        for (const auto& part : parts) values.push_back(part.toStdString());
    }
    return out;
}

bool isJsonType(const std::vector<std::string>& contentType) {
    return !contentType.empty() && contentType.front().find("json") != std::string::npos;
}

bool isWebAddress(const QUrl& url) {
    const auto scheme = url.scheme().toLower();
    return (scheme == "http" || scheme == "https") && !url.host().isEmpty();
}

bool isSuccess(int status) {
    return status >= 200 && status <= 299;
}

bool isRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// A failure that sending again would not mend: not retried.
HttpError refused(const RequestOptions& request, const std::string& message) {
    return HttpError(HttpErrorType::unknown, request, message, std::nullopt, /*unreadable=*/true);
}

// Starts the access manager's request; a form body is built now and owned by the reply.
// Redirects come back as their 3xx reply: sendOnce follows them itself.
QNetworkReply* start(QNetworkAccessManager& manager, const RequestOptions& request, const QUrl& url) {
    QNetworkRequest wire(url);
    wire.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    wire.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    wire.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    for (const auto& [name, value] : request.headers)
        wire.setRawHeader(QByteArray::fromStdString(name), QByteArray::fromStdString(value));
    const auto verb = QByteArray::fromStdString(request.method);
    if (request.form) {
        auto* form = request.form();
        // The form's own type names the boundary; a plain "multipart/form-data" would not.
        wire.setHeader(QNetworkRequest::ContentTypeHeader, QVariant());
        wire.setRawHeader("Content-Type", "multipart/form-data; boundary=" + form->boundary());
        auto* reply = manager.sendCustomRequest(wire, verb, form);
        form->setParent(reply);
        return reply;
    }
    if (request.data)
        return manager.sendCustomRequest(wire, verb, QByteArray::fromStdString(request.bodyText()));
    return manager.sendCustomRequest(wire, verb);
}

// One exchange as it came off the wire, its status not yet judged.
struct Exchange {
    Exchange() {}  // NOLINT: user-provided, see HttpReply
    HttpReply reply;
    QByteArray body;
    bool savedToFile = false;
};

// Where the body of the exchange goes: the request's file for a success when it names
// one, else memory, which never holds more than the JSON parser reads.
class BodySink {
public:
    static constexpr std::int64_t kMaxMemoryBytes =
        static_cast<std::int64_t>(toolkit::JsonLimits{}.maxTextBytes);

    explicit BodySink(const RequestOptions& request) : m_request(request) {}

    // Chooses where the body goes once the status is known; false when the file cannot be opened.
    bool begin(int status) {
        if (m_request.saveTo.isEmpty() || !isSuccess(status)) return true;
        m_file = std::make_unique<QSaveFile>(m_request.saveTo);
        return m_file->open(QIODevice::WriteOnly);
    }
    // The most bytes this body may have: in memory no more than its JSON parse takes.
    std::int64_t limit() const {
        const auto asked = m_request.maxBodyBytes > 0 ? m_request.maxBodyBytes : INT64_MAX;
        const auto parsed =
            m_request.maxJsonBytes > 0 ? static_cast<std::int64_t>(m_request.maxJsonBytes) : kMaxMemoryBytes;
        return m_file ? asked : std::min(asked, parsed);
    }
    // False when the body has passed its limit or cannot be written.
    bool take(QNetworkReply& reply) {
        const auto bytes = reply.readAll();
        m_total += bytes.size();
        if (m_total > limit()) {
            m_tooLarge = true;
            return false;
        }
        if (m_file) return m_file->write(bytes) == bytes.size();
        m_memory += bytes;
        return true;
    }
    void refuseAsTooLarge() { m_tooLarge = true; }
    bool tooLarge() const { return m_tooLarge; }
    bool toFile() const { return m_file != nullptr; }
    bool commit() { return !m_file || m_file->commit(); }
    QByteArray& memory() { return m_memory; }

private:
    const RequestOptions& m_request;
    std::int64_t m_total = 0;
    bool m_tooLarge = false;
    std::unique_ptr<QSaveFile> m_file;
    QByteArray m_memory;
};

// One hop: sends `request` to `url` and reads the reply within the time-outs and the
// deadline (an absolute time on toolkit::Clock, 0 for none).
toolkit::Task<Exchange> exchange(QNetworkAccessManager& manager, const RequestOptions& request, QUrl url,
                                 CancelToken cancelToken, std::int64_t deadlineAt) {
    if (cancelToken.isCancelled()) throw HttpError(HttpErrorType::cancel, request, "request cancelled");
    if (deadlineAt > 0 && toolkit::Clock::nowMs() >= deadlineAt)
        throw HttpError(HttpErrorType::receiveTimeout, request, "request timed out");

    QPointer<QNetworkReply> reply = start(manager, request, url);
    BodySink sink(request);
    bool headArrived = false;
    bool cancelled = false;
    bool timedOut = false;
    bool unwritable = false;
    toolkit::ScopedTimer idle;
    toolkit::ScopedTimer overall;
    auto stop = [&] {
        if (reply) reply->abort();
    };
    auto arm = [&](std::int64_t ms) {
        if (ms <= 0) return idle.cancel();
        idle = toolkit::Timer::singleShot(ms, reply.data(), [&] {
            timedOut = true;
            stop();
        });
    };
    arm(request.connectTimeoutMs);
    if (deadlineAt > 0) {
        overall = toolkit::Timer::singleShot(std::max<std::int64_t>(deadlineAt - toolkit::Clock::nowMs(), 1),
                                             reply.data(), [&] {
                                                 timedOut = true;
                                                 stop();
                                             });
    }
    // The handlers below reach into this frame: they go with it, though the reply may
    // still have signals queued when it is handed to deleteLater.
    QObject frameScope;
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &frameScope, [&] {
        if (headArrived) return;
        headArrived = true;
        arm(request.receiveTimeoutMs);
        const auto status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (!isRedirect(status) && !sink.begin(status)) {
            unwritable = true;
            return stop();
        }
        const auto length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (request.method != "HEAD" && length.isValid() && length.toLongLong() > sink.limit()) {
            // Told up front: none of it is read.
            sink.refuseAsTooLarge();
            stop();
        }
    });
    QObject::connect(reply, &QNetworkReply::readyRead, &frameScope, [&] {
        arm(request.receiveTimeoutMs);
        if (!sink.take(*reply)) {
            unwritable = !sink.tooLarge();
            stop();
        }
    });
    // The reply's own connection holds the only completer: a reply destroyed before it
    // finishes (its network access dropped at exit) fails the wait, so this frame
    // unwinds instead of waiting forever.
    QObject::connect(reply, &QNetworkReply::finished, &frameScope, [&] {
        idle.cancel();
        overall.cancel();
    });
    auto whenFinished = [&] {
        toolkit::Completer<void> finished;
        QObject::connect(reply, &QNetworkReply::finished, reply,
                         [finished]() mutable { finished.complete(); });
        return finished.future();
    }();
    struct ListenerGuard {
        CancelToken& token;
        std::uint64_t id;
        ~ListenerGuard() { token.removeListener(id); }
    };
    const ListenerGuard listener{cancelToken, cancelToken.onCancel([&] {
                                     cancelled = true;
                                     stop();
                                 })};
    co_await whenFinished;
    idle.cancel();
    overall.cancel();
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> owner(
        reply.data(), [](QNetworkReply* r) { r->deleteLater(); });
    if (cancelled) throw HttpError(HttpErrorType::cancel, request, "request cancelled");
    if (!reply) throw HttpError(HttpErrorType::connectionError, request, "the network access went away");
    if (sink.tooLarge())
        throw refused(request, "the reply is larger than " + std::to_string(sink.limit()) + " bytes");
    if (unwritable) throw refused(request, "cannot write the downloaded file");
    if (timedOut) {
        throw HttpError(headArrived ? HttpErrorType::receiveTimeout : HttpErrorType::connectionTimeout,
                        request, "request timed out");
    }
    const auto status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) {
        throw HttpError(HttpErrorType::connectionError, request, reply->errorString().toStdString());
    }
    if (!sink.take(*reply)) {
        throw refused(request, sink.tooLarge()
                                   ? "the reply is larger than " + std::to_string(sink.limit()) + " bytes"
                                   : "cannot write the downloaded file");
    }
    if (!sink.commit()) throw refused(request, "cannot write the downloaded file");

    Exchange out;
    out.reply.statusCode = status.toInt();
    out.reply.statusMessage =
        reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString().toStdString();
    out.reply.headers = readHeaders(*reply);
    out.reply.realUri = url;
    out.body = std::move(sink.memory());
    out.savedToFile = sink.toFile();
    co_return out;
}

// The request for the next hop: the same method and headers at the new address, less
// the credentials when the cookie scope refuses that host.
RequestOptions nextHop(const RequestOptions& hop, const QUrl& target) {
    RequestOptions next = hop;
    next.baseUrl.clear();
    next.path = target.toString(QUrl::FullyEncoded).toStdString();
    next.query.clear();
    if (!CookieScope::allows(target)) {
        next.removeHeader("cookie");
        next.removeHeader("authorization");
    }
    return next;
}

void decode(HttpReply& out, const QByteArray& bytes, const RequestOptions& request) {
    if (!request.rawBody && isJsonType(out.headerValues("content-type")) && !bytes.isEmpty()) {
        try {
            toolkit::JsonLimits limits;
            if (request.maxJsonBytes > 0) limits.maxTextBytes = request.maxJsonBytes;
            const std::string_view text(bytes.constData(), static_cast<std::size_t>(bytes.size()));
            out.data = request.readJson ? request.readJson(text, limits) : toolkit::parseJson(text, limits);
        } catch (const toolkit::FormatError& error) {
            out.data = bytes.toStdString();
            out.request = request;
            if (isSuccess(out.statusCode))
                throw HttpError(HttpErrorType::unknown, request, error.what(), std::move(out),
                                /*formatCause=*/true);
        }
    } else {
        out.data = bytes.toStdString();
    }
}

}  // namespace

toolkit::Task<HttpReply> sendOnce(QNetworkAccessManager& manager, RequestOptions request,
                                  CancelToken cancelToken, RedirectHook onRedirect) {
    const auto deadlineAt = request.deadlineMs > 0 ? toolkit::Clock::nowMs() + request.deadlineMs : 0;
    const bool follows = request.method == "GET" || request.method == "HEAD";
    RequestOptions hop = request;
    QUrl url = request.uri();
    for (int hops = 0;; ++hops) {
        // The access manager would read a file: or data: address as readily as a web one.
        if (!isWebAddress(url)) throw refused(request, "only http and https addresses are fetched");
        Exchange done = co_await exchange(manager, hop, url, cancelToken, deadlineAt);
        HttpReply out = std::move(done.reply);
        const auto location = out.headerValues("location");
        if (follows && isRedirect(out.statusCode) && !location.empty()) {
            const QUrl target = url.resolved(QUrl(QString::fromStdString(location.front())));
            if (hops >= kMaxRedirects) throw refused(request, "too many redirects");
            if (url.scheme().compare("https", Qt::CaseInsensitive) == 0 &&
                target.scheme().compare("http", Qt::CaseInsensitive) == 0)
                throw refused(request, "a redirect from https to plain http");
            out.request = hop;
            if (onRedirect) onRedirect(out);
            hop = nextHop(hop, target);
            url = target;
            continue;
        }
        out.request = request;
        if (!done.savedToFile) decode(out, done.body, request);
        if (!isSuccess(out.statusCode)) {
            auto message = "status " + std::to_string(out.statusCode);
            throw HttpError(HttpErrorType::badResponse, std::move(request), std::move(message),
                            std::move(out));
        }
        co_return out;
    }
}

}  // namespace pelk
