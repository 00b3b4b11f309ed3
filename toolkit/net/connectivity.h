#pragma once

#include <functional>
#include <memory>

#include "toolkit/async/broadcast.h"
#include "toolkit/async/task.h"

namespace toolkit {

// The kind of connection the system has.
enum class ConnectivityResult { none, ethernet, wifi, mobile, other };

// How the platform answers whether there is a connection.
class ConnectivityBackend {
public:
    virtual ~ConnectivityBackend() = default;
    [[nodiscard]] virtual Task<ConnectivityResult> checkConnectivity() = 0;
    // Starts telling `onChange` of each change of the connection; by default there are
    // none to tell.
    virtual void watchChanges(std::function<void(ConnectivityResult)> onChange) { (void)onChange; }
};

// Whether the system is connected, for features that tell "offline" apart from a
// failing service.
class Connectivity {
public:
    static Connectivity& instance();
    Connectivity();

    [[nodiscard]] Task<ConnectivityResult> checkConnectivity();

    // Tests put their own backend here; nullptr goes back to the platform's.
    void setBackend(std::shared_ptr<ConnectivityBackend> backend);

    // Each change of the connection, as the system reports it from now on.
    Subscription onConnectivityChanged(std::function<void(ConnectivityResult)> listener);
    // Delivers a change to the listeners (the system's watcher, and tests).
    void pushChange(ConnectivityResult result) { m_changes->add(result); }

private:
    void watchSystem();

    std::shared_ptr<ConnectivityBackend> m_backend;
    std::shared_ptr<Broadcast<ConnectivityResult>> m_changes =
        std::make_shared<Broadcast<ConnectivityResult>>();
    bool m_watching = false;
};

inline Connectivity& connectivity() {
    return Connectivity::instance();
}

// The system's network information; where the platform cannot tell, it answers
// `other`, so that an unknown state never reads as offline.
std::shared_ptr<ConnectivityBackend> systemConnectivity();

}  // namespace toolkit
