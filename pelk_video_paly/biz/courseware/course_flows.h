#pragma once

#include <memory>

#include "pelk_video_paly/store/app_store.h"
#include "toolkit/async/task.h"

namespace pelk {

// What the courseware tab does when the window was opened on a courseware: open the
// side panel on the courseware tab and show what the check allows. The tab installs
// its own; until it does, opening does nothing.
class CoursewareFlows {
public:
    virtual ~CoursewareFlows() = default;
    [[nodiscard]] virtual toolkit::Task<void> checkOpenPanelCourse(AppStore& /*store*/) { co_return; }
};

// The installed flows, or ones that do nothing.
CoursewareFlows& coursewareFlows();
// nullptr goes back to doing nothing.
void setCoursewareFlows(std::shared_ptr<CoursewareFlows> flows);
// Puts the courseware tab's own flows in place (at start-up).
void installCoursewareFlows();

}  // namespace pelk
