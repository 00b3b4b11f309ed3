/*
 * Applies the update and reset actions to the courseware state, with a combined reducer built on
 * the first call and then reused.
 */
#include "pelk_video_paly/biz/courseware/course_reducer.h"

#include "pelk_video_paly/biz/courseware/course_actions.h"
#include "toolkit/store/reducer.h"

namespace pelk {

CourseState coursewareReducer(const CourseState& state, const toolkit::ActionRef& action) {
    static const auto reducer = toolkit::typedReducers<CourseState, CourseUpdateAction, CourseResetAction>();
    return reducer(state, action);
}

}  // namespace pelk
