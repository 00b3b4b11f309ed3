#pragma once

#include <string>

#include "pelk_video_paly/store/window_thunks.h"

namespace pelk {

// Decides whether courseware is offered for the video. `courseId` is the courseware
// the window was opened on, if any: then the courseware tab is shown and opened.
AppThunk checkCourseSupport(std::string fid, std::string courseId);

}  // namespace pelk
