/*
 * Declares the function that computes the next courseware state from an action.
 */
#pragma once

#include "pelk_video_paly/biz/courseware/course_state.h"
#include "toolkit/store/action.h"

namespace pelk {

CourseState coursewareReducer(const CourseState& state, const toolkit::ActionRef& action);

}  // namespace pelk
