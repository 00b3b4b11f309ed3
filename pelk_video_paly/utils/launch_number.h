#pragma once

#include <optional>
#include <string>

namespace pelk {

// A launch argument read as a number; none when it is missing or not a number.
std::optional<double> launchNumber(const std::string& key);

}  // namespace pelk
