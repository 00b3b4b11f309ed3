#include "pelk_video_paly/biz/courseware/course_actions.h"

#include "pelk_video_paly/utils/copy_with.h"

namespace pelk {

CourseState CourseUpdateAction::handler(const CourseState& state, const CourseUpdateAction& action) {
    auto next = state;
    takeIfGiven(next.support, action.support);
    takeIfGiven(next.panelState, action.panelState);
    takeIfGiven(next.forceShowEntry, action.forceShowEntry);
    takeIfGiven(next.isRegenerating, action.isRegenerating);
    takeIfGiven(next.isEditing, action.isEditing);
    takeIfGiven(next.errorTips, action.errorTips);
    return next;
}

CourseState CourseResetAction::handler(const CourseState&, const CourseResetAction&) {
    return CourseState::initialState();
}

}  // namespace pelk
