#pragma once

#include <cstdint>
#include <string>

namespace pelk {

// [hh:]mm:ss of whole seconds, each part at least two digits; the hours only from
// one hour on.
std::string hms(std::int64_t seconds);

// The remainder of a by b in 0..b-1, also for a negative a (b > 0), as the time
// texts need it.
std::int64_t floorMod(std::int64_t a, std::int64_t b);

}  // namespace pelk
