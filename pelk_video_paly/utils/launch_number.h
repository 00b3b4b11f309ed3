#pragma once

#include <optional>
#include <string>

namespace pelk {

// A launch argument read as a number; none when it is missing or not a number.
std::optional<double> launchNumber(const std::string& key);

// The largest screen side a launch argument may name, in pixels.
inline constexpr int kMaxScreenSide = 16384;

// A launch argument that gives a size in pixels, brought into 1..`limit`; none when it
// is missing, not a number or not finite. A size the shell got wrong must not make a
// window (and its buffers) larger than the screen it is on.
std::optional<int> launchSize(const std::string& key, int limit);

}  // namespace pelk
