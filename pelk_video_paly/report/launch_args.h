#pragma once

#include <functional>
#include <optional>
#include <string>

namespace pelk {

// How the reports read the window's launch arguments ("t0", "action"): start-up
// installs a reader over its argument map; until then every argument is absent.
using LaunchArgReader = std::function<std::optional<std::string>(const std::string& key)>;

void setLaunchArgReader(LaunchArgReader reader);
std::optional<std::string> launchArg(const std::string& key);

// Epoch milliseconds of a launch moment text. Throws toolkit::FormatError for a text
// that is not a finite decimal number.
double parseLaunchMoment(const std::string& text);
// The same, with none for an absent or unreadable text.
std::optional<double> tryParseLaunchMoment(const std::optional<std::string>& text);

}  // namespace pelk
