#include "pelk_video_paly/apis/cookie_manager.h"

#include "pelk_video_paly/apis/cookie_scope.h"
#include "pelk_video_paly/apis/cookie_text.h"
#include "toolkit/core/errors.h"

namespace pelk {

toolkit::Task<void> CookieManager::onRequest(RequestOptions& request) {
    const auto url = request.uri();
    if (!CookieScope::allows(url)) {
        request.removeHeader("cookie");
        co_return;
    }
    const auto own = request.header("cookie");
    const auto text = requestCookieHeader(own.value_or(""), m_jar.cookiesForUrl(url));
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
