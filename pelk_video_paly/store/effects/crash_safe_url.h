#pragma once

#include <string>

namespace pelk {

// An address as the crash reporter may keep it: without query, fragment and
// user-info, where signed streams carry their tokens. A local path stays as it is.
std::string crashSafeUrl(const std::string& address);

}  // namespace pelk
