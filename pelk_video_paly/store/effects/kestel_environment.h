#pragma once

#include <functional>
#include <memory>
#include <string>

#include "toolkit/async/task.h"

namespace pelk {

// What the engine adapter needs from start-up: the engine library named by the
// launch arguments, the application paths the shell names, and connectivity changes.
class KestelEnvironment {
public:
    virtual ~KestelEnvironment() = default;
    virtual std::string kestelPath() const = 0;
    // Asks the shell for the application-data folder once and derives the caches.
    [[nodiscard]] virtual toolkit::Task<void> initAppPath() = 0;
    // Empty while unknown.
    virtual std::string kestelCachePath() const = 0;
    // Calls `listener` with the connectivity kind ("wifi", "mobile", "none", …) on
    // every change.
    virtual void listenConnectivity(std::function<void(const std::string&)> listener) = 0;
};

KestelEnvironment& kestelEnvironment();
void setKestelEnvironment(std::shared_ptr<KestelEnvironment> environment);

}  // namespace pelk
