#include "toolkit/net/connectivity.h"

#include <QNetworkInformation>

#include "toolkit/core/singletons.h"

namespace toolkit {
namespace {

class SystemConnectivity : public ConnectivityBackend {
public:
    Task<ConnectivityResult> checkConnectivity() override { co_return current(); }

private:
    static ConnectivityResult current() {
        if (!QNetworkInformation::instance() &&
            !QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
            return ConnectivityResult::other;
        const auto* info = QNetworkInformation::instance();
        if (info->reachability() == QNetworkInformation::Reachability::Disconnected)
            return ConnectivityResult::none;
        switch (info->transportMedium()) {
            case QNetworkInformation::TransportMedium::Ethernet:
                return ConnectivityResult::ethernet;
            case QNetworkInformation::TransportMedium::WiFi:
                return ConnectivityResult::wifi;
            case QNetworkInformation::TransportMedium::Cellular:
                return ConnectivityResult::mobile;
            default:
                return ConnectivityResult::other;
        }
    }
};

}  // namespace

Connectivity& Connectivity::instance() {
    return Singleton<Connectivity>::instance();
}

Connectivity::Connectivity() : m_backend(systemConnectivity()) {}

Task<ConnectivityResult> Connectivity::checkConnectivity() {
    // The backend stays alive for the check even when a test swaps it meanwhile.
    const auto backend = m_backend;
    co_return co_await backend->checkConnectivity();
}

void Connectivity::setBackend(std::shared_ptr<ConnectivityBackend> backend) {
    m_backend = backend ? std::move(backend) : systemConnectivity();
}

std::shared_ptr<ConnectivityBackend> systemConnectivity() {
    return std::make_shared<SystemConnectivity>();
}

}  // namespace toolkit
