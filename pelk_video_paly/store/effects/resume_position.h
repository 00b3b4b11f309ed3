#pragma once

#include <cstdint>

#include "pelk_video_paly/model/clarity_data.h"

namespace pelk {

// Where a video resumes, in seconds: the last position, unless the video is under a
// minute long or the position is so close to the end that it counts as finished.
std::int64_t updateLastPlayInfo(const ClarityData& reply);

}  // namespace pelk
