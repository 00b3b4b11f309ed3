#pragma once

#include <cstdint>
#include <string>

namespace pelk {

// [hh:]mm:ss of whole seconds, each part at least two digits; the hours only from
// one hour on.
std::string hms(std::int64_t seconds);

}  // namespace pelk
