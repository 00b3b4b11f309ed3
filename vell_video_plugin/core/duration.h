#pragma once

#include <chrono>
#include <cstdint>

namespace vell {

// Media time. Microseconds, so that truncation to whole milliseconds (what the engine
// is sent) happens only where a value crosses to the engine.
using Duration = std::chrono::microseconds;

inline std::int64_t inMilliseconds(Duration d) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(d).count();
}
inline Duration milliseconds(std::int64_t ms) {
    return std::chrono::milliseconds(ms);
}
inline Duration seconds(double s) {
    return Duration(static_cast<std::int64_t>(s * 1'000'000.0));
}

}  // namespace vell
