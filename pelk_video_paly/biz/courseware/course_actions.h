#pragma once

#include "pelk_video_paly/biz/courseware/course_state.h"

namespace pelk {

// Dispatched when the window switches to another video.
struct CourseResetAction {
    static CourseState handler(const CourseState& state, const CourseResetAction& action);
};

}  // namespace pelk
