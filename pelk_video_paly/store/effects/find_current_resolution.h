#pragma once

#include <optional>
#include <string>

#include "pelk_video_paly/model/clarity_data.h"
#include "toolkit/async/task.h"

namespace pelk {

// The clarity id a video starts with: the one remembered under the key when it is
// offered, else the nearest lower one offered, else the service's default. Sends
// the carry-over statistic (with the current video's business arguments) whenever
// a clarity was remembered.
[[nodiscard]] toolkit::Task<std::optional<std::string>> findCurrentResolution(std::optional<V2PlayData> data,
                                                                              std::optional<std::string> key,
                                                                              toolkit::Json bizArgs);

}  // namespace pelk
