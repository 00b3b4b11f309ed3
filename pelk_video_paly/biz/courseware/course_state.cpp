/*
 * Builds the next courseware slice from a full copy of the current one, so whatever copyWith does
 * not replace carries over.
 */
#include "pelk_video_paly/biz/courseware/course_state.h"

#include "pelk_video_paly/store/copy_with.h"

namespace pelk {

CourseState CourseState::copyWith(const Changes& c) const {
    CourseState s = *this;
    takeIfGiven(s.panelState, c.panelState);
    takeIfGiven(s.forceShowEntry, c.forceShowEntry);
    takeIfGiven(s.isRegenerating, c.isRegenerating);
    takeIfGiven(s.isEditing, c.isEditing);
    takeIfGiven(s.errorTips, c.errorTips);
    return s;
}

}  // namespace pelk
