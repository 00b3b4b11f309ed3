#pragma once

#include <QNetworkAccessManager>
#include <functional>
#include <memory>

namespace pelk {

// Every HTTP client of the process gets its access manager here, so that one hook
// (the performance monitor's request timing) sees all of them.
using NetworkAccessHook = std::function<void(QNetworkAccessManager&)>;

// A new access manager with every installed hook applied. Cookies are handled by the
// request service's own jar, never by the manager's.
std::unique_ptr<QNetworkAccessManager> createNetworkAccessManager();

// Applied to every manager created after this call.
void installNetworkAccessHook(NetworkAccessHook hook);
void clearNetworkAccessHooks();

}  // namespace pelk
