#pragma once

#include <QNetworkCookieJar>

#include "pelk_video_paly/apis/interceptor.h"

namespace pelk {

// Sends the jar's cookies and stores every cookie a reply sets (error replies too),
// only for hosts the cookie scope allows: login cookies never leave for a host that a
// reply or remote configuration named.
class CookieManager : public Interceptor {
public:
    explicit CookieManager(QNetworkCookieJar& jar) : m_jar(jar) {}

    toolkit::Task<void> onRequest(RequestOptions& request) override;
    toolkit::Task<void> onReply(HttpReply& reply) override;
    toolkit::Task<std::optional<HttpReply>> onError(HttpError& error, const ErrorContext& context) override;
    // A redirect the transport follows: its cookies are kept as any reply's (a malformed
    // Set-Cookie keeps none of them, the redirect is still followed).
    void keepCookiesOf(const HttpReply& redirect);

private:
    // Throws toolkit::FormatError when a Set-Cookie piece is malformed: nothing of that reply is saved.
    void saveCookies(const HttpReply& reply);

    QNetworkCookieJar& m_jar;
    // A request's own cookies past the bound are logged once, not per request.
    bool m_toldDropped = false;
};

}  // namespace pelk
