#pragma once

#include "pelk_video_paly/biz/courseware/course_state.h"
#include "toolkit/store/action.h"

namespace pelk {

// Dispatched when the window switches to another video.
struct CourseResetAction {
    static CourseState handler(const CourseState&, const CourseResetAction&) {
        return CourseState::initialState();
    }
};

CourseState coursewareReducer(const CourseState& state, const toolkit::ActionRef& action);

}  // namespace pelk
