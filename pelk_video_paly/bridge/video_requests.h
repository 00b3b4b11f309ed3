#pragma once

#include "toolkit/async/task.h"
#include "toolkit/json/json.h"

namespace pelk {

// The shell opens another video in the window: the launch funnel measures from the
// request, the shell's statistics take the request's origin, and the video manager
// decides on the bus whether the media changes.
[[nodiscard]] toolkit::Task<toolkit::Json> videoChanged(toolkit::Json data);
// The folder chosen for a download; the download mask listens on the bus.
[[nodiscard]] toolkit::Task<toolkit::Json> downloadOnSelectPath(toolkit::Json data);

}  // namespace pelk
