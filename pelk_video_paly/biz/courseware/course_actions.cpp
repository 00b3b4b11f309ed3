#include "pelk_video_paly/biz/courseware/course_actions.h"

namespace pelk {

CourseState CourseResetAction::handler(const CourseState&, const CourseResetAction&) {
    return CourseState::initialState();
}

}  // namespace pelk
