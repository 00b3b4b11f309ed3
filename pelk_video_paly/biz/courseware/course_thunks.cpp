#include "pelk_video_paly/biz/courseware/course_thunks.h"

#include "pelk_video_paly/biz/courseware/course_actions.h"
#include "pelk_video_paly/biz/courseware/course_cms.h"
#include "pelk_video_paly/biz/courseware/course_flows.h"
#include "pelk_video_paly/biz/courseware/course_service.h"
#include "pelk_video_paly/bridge/bridge4app.h"
#include "pelk_video_paly/store/effects/video_manager.h"

namespace pelk {
namespace {

toolkit::Task<void> runCheckCourseSupport(AppStore& store, std::string fid, std::string courseId) {
    if (!CourseCMS::enable()) co_return;
    const auto support = co_await requestCourseSupport(fid);
    store.dispatch(CourseUpdateAction{.support = support, .forceShowEntry = !courseId.empty()});
    if (!courseId.empty()) {
        bridge4app().click("tabbar_switch", {{"c", "tabbar"},
                                             {"d", "switch"},
                                             {"cur", statStr(store.state().window.panelState)},
                                             {"to", "ppt"},
                                             {"switch_type", "file"}});
        co_await store.dispatch([](AppStore& s) { return coursewareFlows().checkOpenPanelCourse(s); });
    }
    if (store.state().course.supportEntry()) {
        toolkit::Json args = videoManager().statBizArgs();
        args["c"] = "tabbar";
        args["d"] = "ai_ppt";
        args["from"] = "support";
        bridge4app().exposure("tabbar_ai_ppt", std::move(args));
    }
}

}  // namespace

AppThunk checkCourseSupport(std::string fid, std::string courseId) {
    return [fid = std::move(fid), courseId = std::move(courseId)](AppStore& store) {
        return runCheckCourseSupport(store, fid, courseId);
    };
}

}  // namespace pelk
