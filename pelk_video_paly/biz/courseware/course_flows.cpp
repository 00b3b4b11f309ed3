#include "pelk_video_paly/biz/courseware/course_flows.h"

#include "pelk_video_paly/utils/hook_slot.h"

namespace pelk {

using CoursewareFlowsSlot = HookSlot<CoursewareFlows, CoursewareFlows>;

CoursewareFlows& coursewareFlows() {
    return CoursewareFlowsSlot::get();
}

void setCoursewareFlows(std::shared_ptr<CoursewareFlows> flows) {
    CoursewareFlowsSlot::set(std::move(flows));
}

}  // namespace pelk
