#pragma once

#include <memory>

#include "toolkit/async/task.h"

namespace toolkit {

// The kind of connection the system has.
enum class ConnectivityResult { none, ethernet, wifi, mobile, other };

// How the platform answers whether there is a connection.
class ConnectivityBackend {
public:
    virtual ~ConnectivityBackend() = default;
    [[nodiscard]] virtual Task<ConnectivityResult> checkConnectivity() = 0;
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

private:
    std::shared_ptr<ConnectivityBackend> m_backend;
};

inline Connectivity& connectivity() {
    return Connectivity::instance();
}

// The system's network information; where the platform cannot tell, it answers
// `other`, so that an unknown state never reads as offline.
std::shared_ptr<ConnectivityBackend> systemConnectivity();

}  // namespace toolkit
