#include "pelk_video_paly/apis/cookie_manager.h"

#include <QLoggingCategory>

#include "pelk_video_paly/apis/bounded_cookie_jar.h"
#include "pelk_video_paly/apis/cookie_scope.h"
#include "pelk_video_paly/apis/cookie_text.h"
#include "toolkit/core/errors.h"

namespace pelk {

namespace {

Q_LOGGING_CATEGORY(lcRequestCookies, "pelk.request.cookies")

}  // namespace

toolkit::Task<void> CookieManager::onRequest(RequestOptions& request) {
    const auto url = request.uri();
    if (!CookieScope::allows(url)) {
        request.removeHeader("cookie");
        co_return;
    }
    const auto own = request.header("cookie");
    // The shell's own cookie text goes with a request within the bound the jar keeps
    // per host: past it, the header outgrows what servers accept, and Qt makes a cookie
    // object of each pair of it on the UI thread, for every request.
    std::size_t dropped = 0;
    const auto text = requestCookieHeader(own.value_or(""), m_jar.cookiesForUrl(url),
                                          static_cast<std::size_t>(BoundedCookieJar::kMaxPerHost), &dropped);
    if (dropped > 0 && !m_toldDropped) {
        m_toldDropped = true;
        qCWarning(lcRequestCookies, "%zu cookies of a request's own header left out: at most %lld go with it",
                  dropped, static_cast<long long>(BoundedCookieJar::kMaxPerHost));
    }
    if (text.empty()) {
        request.removeHeader("cookie");
    } else {
        request.setHeader("cookie", text);
    }
}

void CookieManager::saveCookies(const HttpReply& reply) {
    const auto values = reply.headerValues("set-cookie");
    if (values.empty()) return;
    const auto cookies = parseSetCookies(values);
    const auto& origin = reply.realUri;
    if (CookieScope::allows(origin)) m_jar.setCookiesFromUrl(cookies, origin);
    if (reply.statusCode < 300 || reply.statusCode > 399) return;
    for (const auto& location : reply.headerValues("location")) {
        const auto target = origin.resolved(QUrl(QString::fromStdString(location)));
        if (CookieScope::allows(target)) m_jar.setCookiesFromUrl(cookies, target);
    }
}

void CookieManager::keepCookiesOf(const HttpReply& redirect) {
    try {
        saveCookies(redirect);
    } catch (const toolkit::FormatError&) {
        // As the access manager did with a redirect it followed: the next hop goes ahead.
    }
}

toolkit::Task<void> CookieManager::onReply(HttpReply& reply) {
    try {
        saveCookies(reply);
    } catch (const toolkit::FormatError& error) {
        throw HttpError(HttpErrorType::unknown, reply.request, error.what(), reply);
    }
    co_return;
}

toolkit::Task<std::optional<HttpReply>> CookieManager::onError(HttpError& error, const ErrorContext&) {
    if (!error.reply) co_return std::nullopt;
    try {
        saveCookies(*error.reply);
    } catch (const toolkit::FormatError& saving) {
        error = HttpError(HttpErrorType::unknown, error.request, saving.what(), error.reply);
    }
    co_return std::nullopt;
}

}  // namespace pelk
