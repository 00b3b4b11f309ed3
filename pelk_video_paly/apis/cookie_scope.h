#pragma once

#include <QUrl>
#include <string>
#include <vector>

namespace pelk {

// Where login cookies may go: the environment's own hosts (cloud API, AI and note
// services, web app) and the image and subtitle hosts of an allow-list; over https,
// or plain http to a loopback host (the stand-in server in tests and the demo). A
// host named only by a server reply or remote configuration is none of these.
class CookieScope {
public:
    static bool allows(const QUrl& url);
    // Image and subtitle hosts that also receive cookies, e.g. "img.pelkcloud.com".
    static void setExtraHosts(std::vector<std::string> hosts);
};

bool isLoopbackHost(const QString& host);

}  // namespace pelk
