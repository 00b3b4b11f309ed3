#pragma once

#include <QNetworkCookieJar>

#include "pelk_video_paly/apis/cookie_text.h"

namespace pelk {

// The request service's cookie jar, holding at most as many cookies as a browser
// would: Qt's jar stores and looks up in time that grows with the square of what it
// holds, so a shell or server that sets tens of thousands would stall the UI thread.
// Cookies past a limit are dropped, with one log line per refused batch.
class BoundedCookieJar : public QNetworkCookieJar {
public:
    static constexpr qsizetype kMaxPerHost = 180;
    static constexpr qsizetype kMaxInAll = 3000;

    bool setCookiesFromUrl(const QList<QNetworkCookie>& cookies, const QUrl& url) override;
    // The shell's cookies (no domain: they belong to `url`'s host), as setCookiesFromUrl
    // would store them; a cookie object is made only for those the jar takes.
    bool setShellCookies(const std::vector<CookiePair>& pairs, const QUrl& url);

private:
    class Room;
    bool storeTaken(const QList<QNetworkCookie>& taken, qsizetype offered, const QUrl& url);
};

}  // namespace pelk
