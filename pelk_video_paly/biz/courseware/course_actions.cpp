/*
 * Builds the next courseware slice from a copy of the old one, overwriting just the fields an
 * action carries, and looks up the task's id and message in it.
 */
#include "pelk_video_paly/biz/courseware/course_actions.h"

#include "pelk_video_paly/utils/copy_with.h"

namespace pelk {

CourseState CourseUpdateAction::handler(const CourseState& state, const CourseUpdateAction& action) {
    auto next = state;
    takeIfGiven(next.support, action.support);
    if (action.data) {
        next.data = *action.data;
        // The count moves even when the pointer is the same, as comparing pointers would miss a
        // change made in place.
        ++next.dataRevision;
    }
    takeIfGiven(next.panelState, action.panelState);
    takeIfGiven(next.forceShowEntry, action.forceShowEntry);
    takeIfGiven(next.isRegenerating, action.isRegenerating);
    takeIfGiven(next.isEditing, action.isEditing);
    takeIfGiven(next.errorTips, action.errorTips);
    return next;
}

// The result's task wins over the support reply's, even if its id is empty; `taskMsg` instead
// passes over an empty message.
std::string CourseState::taskId() const {
    if (data && data->task) return data->task->taskId;
    if (support && support->task) return support->task->taskId;
    return {};
}

std::string CourseState::taskMsg() const {
    if (data && data->task && !data->task->msg.empty()) return data->task->msg;
    if (support && support->task) return support->task->msg;
    return {};
}

CourseState CourseResetAction::handler(const CourseState&, const CourseResetAction&) {
    return CourseState::initialState();
}

}  // namespace pelk
