#include "pelk_video_paly/store/effects/stream_cookies.h"

#include <QUrl>

#include "pelk_video_paly/apis/cookie_scope.h"
#include "pelk_video_paly/apis/cookie_text.h"
#include "pelk_video_paly/apis/request_service.h"
#include "pelk_video_paly/store/effects/remote_config.h"
#include "toolkit/core/errors.h"

namespace pelk {

namespace {

// A cookie without a domain belongs to the host that set it, which serves the stream.
bool belongsTo(const QNetworkCookie& cookie, const QString& host) {
    auto domain = cookie.domain().toLower();
    if (domain.isEmpty()) return true;
    if (domain.startsWith('.')) domain.remove(0, 1);
    return host == domain || host.endsWith("." + domain);
}

}  // namespace

std::string streamCookieText(const std::string& url, const std::vector<std::string>& replySetCookies) {
    const QUrl address(QString::fromStdString(url));
    const auto host = address.host().toLower();
    QList<QNetworkCookie> cookies;
    if (!url.empty() && CookieScope::allows(address)) cookies = service().cookieJar().cookiesForUrl(address);
    if (remoteBool("cloud_video_set_cookie_enable", true) && !replySetCookies.empty()) {
        try {
            for (const auto& cookie : parseSetCookies(replySetCookies)) {
                if (!belongsTo(cookie, host)) continue;
                // The jar may hold the same cookie already (the play reply set it).
                cookies.removeIf([&](const QNetworkCookie& held) { return held.name() == cookie.name(); });
                // Only the pair: the engine has no use for paths, expiry or flags.
                cookies.append(QNetworkCookie(cookie.name(), cookie.value()));
            }
        } catch (const toolkit::FormatError&) {
            // A malformed Set-Cookie text adds nothing rather than a broken header.
        }
    }
    return cookieHeaderText(cookies);
}

}  // namespace pelk
