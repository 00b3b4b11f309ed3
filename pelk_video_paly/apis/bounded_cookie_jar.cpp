#include "pelk_video_paly/apis/bounded_cookie_jar.h"

#include <QHash>
#include <QLoggingCategory>
#include <QNetworkCookie>
#include <QSet>
#include <QUrl>
#include <algorithm>

namespace pelk {

namespace {

Q_LOGGING_CATEGORY(lcCookieJar, "pelk.request.cookies")

// The host a cookie belongs to: its domain without the leading dot, or the address's.
QString hostOf(const QNetworkCookie& cookie, const QString& fallback) {
    auto domain = cookie.domain().toLower();
    if (domain.startsWith('.')) domain.remove(0, 1);
    return domain.isEmpty() ? fallback : domain;
}

}  // namespace

bool BoundedCookieJar::setCookiesFromUrl(const QList<QNetworkCookie>& cookies, const QUrl& url) {
    const auto host = url.host().toLower();
    const auto held = allCookies();
    QHash<QString, qsizetype> perHost;
    QSet<QString> heldNames;  // host and name: replacing a cookie takes no new room
    for (const auto& cookie : held) {
        const auto owner = hostOf(cookie, host);
        ++perHost[owner];
        heldNames.insert(owner + '\n' + QString::fromLatin1(cookie.name()));
    }
    qsizetype total = held.size();
    QList<QNetworkCookie> taken;
    QSet<QString> takenNames;
    for (const auto& cookie : cookies) {
        const auto owner = hostOf(cookie, host);
        const auto key = owner + '\n' + QString::fromLatin1(cookie.name());
        if (heldNames.contains(key) || takenNames.contains(key)) {
            taken.append(cookie);
            continue;
        }
        if (perHost.value(owner) >= kMaxPerHost || total >= kMaxInAll) continue;
        ++perHost[owner];
        ++total;
        takenNames.insert(key);
        taken.append(cookie);
    }
    if (taken.size() < cookies.size()) {
        qCWarning(lcCookieJar,
                  "%lld cookies for %s dropped: the jar holds at most %lld per host and %lld in all",
                  static_cast<long long>(cookies.size() - taken.size()), qPrintable(host),
                  static_cast<long long>(kMaxPerHost), static_cast<long long>(kMaxInAll));
    }
    return QNetworkCookieJar::setCookiesFromUrl(taken, url);
}

}  // namespace pelk
