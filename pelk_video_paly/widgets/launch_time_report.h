#pragma once

#include <cstdint>

class QWidget;

namespace pelk {

// After the window's first paint, reports how long the launch took (from the launch
// argument "t0") as the monitoring record "启动耗时": a positive time as a success,
// at once under the macOS timing and 5 s later under the Windows timing; anything
// else as a failure, at once.
void reportLaunchTime(QWidget* window);

// The report itself, without waiting for a paint.
void sendLaunchTime();

inline constexpr std::int64_t kLaunchReportDelayMs = 5000;

}  // namespace pelk
