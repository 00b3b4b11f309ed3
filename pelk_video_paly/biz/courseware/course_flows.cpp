/*
 * Lets other code start the courseware tab's opening check through one replaceable slot. Until
 * installCoursewareFlows() runs, the slot answers with the base class, whose coroutine ends at
 * once.
 */
#include "pelk_video_paly/biz/courseware/course_flows.h"

#include "pelk_video_paly/biz/courseware/course_thunks.h"
#include "pelk_video_paly/utils/hook_slot.h"

namespace pelk {
namespace {

class CoursewareTabFlows : public CoursewareFlows {
public:
    toolkit::Task<void> checkOpenPanelCourse(AppStore& store) override {
        // The pelk:: is needed: the plain name would find this member function instead of the
        // thunk.
        co_await store.dispatch(pelk::checkOpenPanelCourse());
    }
};

}  // namespace

using CoursewareFlowsSlot = HookSlot<CoursewareFlows, CoursewareFlows>;

CoursewareFlows& coursewareFlows() {
    return CoursewareFlowsSlot::get();
}

void setCoursewareFlows(std::shared_ptr<CoursewareFlows> flows) {
    CoursewareFlowsSlot::set(std::move(flows));
}

void installCoursewareFlows() {
    setCoursewareFlows(std::make_shared<CoursewareTabFlows>());
}

}  // namespace pelk
