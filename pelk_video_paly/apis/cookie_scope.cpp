/*
 * Decides whether a URL may carry login cookies, by scheme first and then by host. The host must
 * equal a configured one or an entry of a process-wide list, which setExtraHosts replaces as a
 * whole, defaults included.
 */
#include "pelk_video_paly/apis/cookie_scope.h"

#include <QHostAddress>

#include "pelk_video_paly/config/config.h"

namespace pelk {

namespace {

std::vector<std::string>& extraHosts() {
    static std::vector<std::string> hosts = {"img.pelkcloud.com", "subtitle.pelkcloud.com"};
    return hosts;
}

QString hostOf(const std::string& address) {
    return QUrl(QString::fromStdString(address)).host().toLower();
}

}  // namespace

bool isLoopbackHost(const QString& host) {
    if (host.compare("localhost", Qt::CaseInsensitive) == 0) return true;
    QHostAddress address;
    return address.setAddress(host) && address.isLoopback();
}

bool CookieScope::allows(const QUrl& url) {
    const auto host = url.host().toLower();
    // Without this an empty host would equal the host parsed from a blank configured address.
    if (host.isEmpty()) return false;
    const auto scheme = url.scheme().toLower();
    if (scheme != "https" && !(scheme == "http" && isLoopbackHost(host))) return false;
    const auto& env = Config::env();
    // Whole hosts are compared, without port or path, so a subdomain of a listed host does not
    // match.
    for (const auto* address : {&env.cloudHost, &env.noteHost, &env.pelkUrl, &env.noteWebUrl})
        if (host == hostOf(*address)) return true;
    for (const auto& extra : extraHosts())
        if (host == QString::fromStdString(extra).toLower()) return true;
    return false;
}

void CookieScope::setExtraHosts(std::vector<std::string> hosts) {
    extraHosts() = std::move(hosts);
}

}  // namespace pelk
