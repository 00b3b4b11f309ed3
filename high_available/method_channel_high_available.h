#pragma once

#include <string>

#include "toolkit/async/task.h"

namespace ha {

// The monitor's native side: the process start time.
class MethodChannelHighAvailable {
public:
    static constexpr const char* kChannel = "high_available";

    // The process start time in epoch milliseconds, as text.
    [[nodiscard]] toolkit::Task<std::string> getStartTime() const;
    // Desktop displays are taken as 60 Hz without asking the native side.
    double getRefreshRate() const { return 60.0; }
};

}  // namespace ha
