#include "pelk_video_paly/apis/bounded_cookie_jar.h"

#include <QHash>
#include <QLoggingCategory>
#include <QNetworkCookie>
#include <QSet>
#include <QUrl>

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

// What the jar holds: the names per owning host (replacing a cookie takes no new room)
// and how many in all. Looked up without building a key per offered cookie, so that a
// shell's tens of thousands cost little.
class BoundedCookieJar::Room {
public:
    Room(const QList<QNetworkCookie>& held, const QString& host) : m_total(held.size()) {
        for (const auto& cookie : held) m_names[hostOf(cookie, host)].insert(cookie.name());
    }

    // Whether a cookie `name` of `host` may be stored; taking it fills its room.
    bool take(const QString& host, const QByteArray& name) {
        auto& owned = m_names[host];
        if (owned.contains(name)) return true;
        if (owned.size() >= kMaxPerHost || m_total >= kMaxInAll) return false;
        // A deep copy: `name` may only borrow the caller's text.
        owned.insert(QByteArray(name.constData(), name.size()));
        ++m_total;
        return true;
    }

private:
    QHash<QString, QSet<QByteArray>> m_names;
    qsizetype m_total;
};

bool BoundedCookieJar::setCookiesFromUrl(const QList<QNetworkCookie>& cookies, const QUrl& url) {
    const auto host = url.host().toLower();
    Room room(allCookies(), host);
    QList<QNetworkCookie> taken;
    for (const auto& cookie : cookies)
        if (room.take(hostOf(cookie, host), cookie.name())) taken.append(cookie);
    return storeTaken(taken, cookies.size(), url);
}

bool BoundedCookieJar::setShellCookies(const std::vector<CookiePair>& pairs, const QUrl& url) {
    const auto host = url.host().toLower();
    Room room(allCookies(), host);
    QList<QNetworkCookie> taken;
    for (const auto& [name, value] : pairs) {
        if (!room.take(host, QByteArray::fromRawData(name.data(), static_cast<qsizetype>(name.size()))))
            continue;
        taken.append(QNetworkCookie(QByteArray(name.data(), static_cast<qsizetype>(name.size())),
                                    QByteArray(value.data(), static_cast<qsizetype>(value.size()))));
    }
    return storeTaken(taken, static_cast<qsizetype>(pairs.size()), url);
}

bool BoundedCookieJar::storeTaken(const QList<QNetworkCookie>& taken, qsizetype offered, const QUrl& url) {
    if (taken.size() < offered) {
        qCWarning(lcCookieJar,
                  "%lld cookies for %s dropped: the jar holds at most %lld per host and %lld in all",
                  static_cast<long long>(offered - taken.size()), qPrintable(url.host().toLower()),
                  static_cast<long long>(kMaxPerHost), static_cast<long long>(kMaxInAll));
    }
    return QNetworkCookieJar::setCookiesFromUrl(taken, url);
}

}  // namespace pelk
