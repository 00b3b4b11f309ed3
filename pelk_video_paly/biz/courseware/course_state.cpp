#include "pelk_video_paly/biz/courseware/course_state.h"

namespace pelk {

CourseState CourseState::copyWith(const Changes& c) const {
    CourseState s = *this;
    if (c.panelState) s.panelState = *c.panelState;
    if (c.forceShowEntry) s.forceShowEntry = *c.forceShowEntry;
    if (c.isRegenerating) s.isRegenerating = *c.isRegenerating;
    if (c.isEditing) s.isEditing = *c.isEditing;
    if (c.errorTips) s.errorTips = *c.errorTips;
    return s;
}

}  // namespace pelk
