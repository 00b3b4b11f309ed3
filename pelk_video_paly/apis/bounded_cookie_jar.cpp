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
    // Names per owning host: replacing a cookie takes no new room. Looked up without
    // building a key per cookie, so that a shell's tens of thousands cost little.
    QHash<QString, QSet<QByteArray>> names;
    for (const auto& cookie : held) names[hostOf(cookie, host)].insert(cookie.name());
    qsizetype total = held.size();
    QList<QNetworkCookie> taken;
    for (const auto& cookie : cookies) {
        auto& owned = names[hostOf(cookie, host)];
        if (owned.contains(cookie.name())) {
            taken.append(cookie);
            continue;
        }
        if (owned.size() >= kMaxPerHost || total >= kMaxInAll) continue;
        owned.insert(cookie.name());
        ++total;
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
