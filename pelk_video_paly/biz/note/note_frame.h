#pragma once

#include <string>

#include "toolkit/async/task.h"

namespace pelk {

// The playing frame of the current video as a JPEG data URI, for the note page; empty
// when no frame could be captured. Leaves no file behind.
[[nodiscard]] toolkit::Task<std::string> getVideoFrameBase64String();

}  // namespace pelk
