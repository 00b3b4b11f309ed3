/*
 * Tells what kind of connection the system has, through a backend that can be replaced; the
 * platform's own maps Qt's reachability and transport medium to a ConnectivityResult. A check asks
 * the current backend directly, while changes go from the backend into one shared broadcast that
 * the listeners subscribe to. The backend is asked to watch only when a listener subscribes, and
 * once for each backend set.
 */
#include "toolkit/net/connectivity.h"

#include <QNetworkInformation>

#include "toolkit/core/singletons.h"

namespace toolkit {
namespace {

class SystemConnectivity : public ConnectivityBackend {
public:
    Task<ConnectivityResult> checkConnectivity() override { co_return current(); }

    void watchChanges(std::function<void(ConnectivityResult)> onChange) override {
        if (m_watcher ||
            (!QNetworkInformation::instance() &&
             !QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability)))
            return;
        // Serves as the context of both connections, so destroying this backend disconnects them.
        // It also marks the watch as started, and is therefore set only after the network
        // information has loaded.
        m_watcher = std::make_unique<QObject>();
        const auto* info = QNetworkInformation::instance();
        // The result combines reachability and medium, so either signal triggers a fresh reading
        // of both; listeners may hear the same result twice in a row.
        const auto changed = [onChange] { onChange(current()); };
        QObject::connect(info, &QNetworkInformation::reachabilityChanged, m_watcher.get(), changed);
        QObject::connect(info, &QNetworkInformation::transportMediumChanged, m_watcher.get(), changed);
    }

    static ConnectivityResult current() {
        if (!QNetworkInformation::instance() &&
            !QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
            return ConnectivityResult::other;
        const auto* info = QNetworkInformation::instance();
        // Tested before the medium, since only a definite disconnection counts as `none`: an
        // unknown reachability goes on to the switch, and with an unknown medium gives `other`.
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

private:
    std::unique_ptr<QObject> m_watcher;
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

Subscription Connectivity::onConnectivityChanged(std::function<void(ConnectivityResult)> listener) {
    watchSystem();
    return m_changes->listen(std::move(listener));
}

void Connectivity::watchSystem() {
    if (m_watching) return;
    m_watching = true;
    // The stream outlives no listener: the backend holds it weakly.
    std::weak_ptr<Broadcast<ConnectivityResult>> changes = m_changes;
    m_backend->watchChanges([changes](ConnectivityResult result) {
        if (auto stream = changes.lock()) stream->add(result);
    });
}

void Connectivity::setBackend(std::shared_ptr<ConnectivityBackend> backend) {
    m_backend = backend ? std::move(backend) : systemConnectivity();
    // Lets the next subscription start the watch on the new backend; the broadcast and its
    // listeners stay.
    m_watching = false;
}

std::shared_ptr<ConnectivityBackend> systemConnectivity() {
    return std::make_shared<SystemConnectivity>();
}

}  // namespace toolkit
