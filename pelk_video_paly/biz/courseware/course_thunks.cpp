/*
 * Drives the courseware from the support check through submission, retry and regeneration to the
 * reset. The check stores its answer, and opening the tab then chooses a panel from the slice or
 * fetches an existing task's result. Submit, retry and regenerate each pass a service call through
 * generate(), which gives the answer or the exception to handleCourseGenerateResult. The check and
 * the tab opening compare the current video with their own fid after a wait, since the window may
 * have switched meanwhile.
 */
#include "pelk_video_paly/biz/courseware/course_thunks.h"

#include "pelk_video_paly/biz/ai/ai_summary_report.h"
#include "pelk_video_paly/biz/courseware/course_actions.h"
#include "pelk_video_paly/biz/courseware/course_cms.h"
#include "pelk_video_paly/biz/courseware/course_flows.h"
#include "pelk_video_paly/biz/courseware/course_result.h"
#include "pelk_video_paly/biz/courseware/course_service.h"
#include "pelk_video_paly/biz/courseware/course_stat.h"
#include "pelk_video_paly/bridge/bridge4app.h"
#include "pelk_video_paly/store/effects/video_manager.h"
#include "pelk_video_paly/store/window_actions.h"
#include "toolkit/time/clock.h"

namespace pelk {
namespace {

void exposeTab() {
    toolkit::Json args = videoManager().statBizArgs();
    args["c"] = "tabbar";
    args["d"] = "ai_ppt";
    args["from"] = "support";
    bridge4app().exposure("tabbar_ai_ppt", std::move(args));
}

toolkit::Task<void> runCheckCourseSupport(AppStore& store, std::string fid, std::string courseId) {
    if (!CourseCMS::enable()) co_return;
    const auto support = co_await requestCourseSupport(fid);
    // A late answer belongs to the video it was asked for.
    if (!isCurrentVideo(store, fid)) co_return;
    store.dispatch(CourseUpdateAction{.support = support, .forceShowEntry = !courseId.empty()});
    if (!courseId.empty()) {
        bridge4app().click("tabbar_switch", {{"c", "tabbar"},
                                             {"d", "switch"},
                                             {"cur", statStr(store.state().window.panelState)},
                                             {"to", "ppt"},
                                             {"switch_type", "file"}});
        co_await store.dispatch([](AppStore& s) { return coursewareFlows().checkOpenPanelCourse(s); });
        if (!isCurrentVideo(store, fid)) co_return;
    }
    // A tab shown just because of courseId is not reported here: supportEntry() looks at the
    // check's answer alone.
    if (store.state().course.supportEntry()) exposeTab();
}

// The order of the tests matters: a missing or refusing support gives notSupport, no task gives a
// guide, and a task without data has its result fetched. With submitSupport true, no task and
// accessible false, for example, the panel becomes payGuide.
toolkit::Task<void> runCheckOpenPanelCourse(AppStore& store) {
    const std::string fid = store.state().video.fid;
    const UpdateWindowStateAction toCourseTab{.style = WindowStyle::panel, .panelState = PanelState::course};
    co_await store.dispatch(updateWindowState(toCourseTab));
    if (!isCurrentVideo(store, fid)) co_return;
    const auto& course = store.state().course;
    // Past init the panel has already been chosen; opening the tab again must not restart the
    // choice or the fetch.
    if (course.panelState != CoursePanelState::init) co_return;
    if (!course.support || !course.support->submitSupport) {
        store.dispatch(CourseUpdateAction{.panelState = CoursePanelState::notSupport});
        // The 4 is the value of CourseTaskStatus::notSupport; no task exists here to take a status
        // from.
        checkStatCourseLoadResult(store, {{"loading_result", "fail"},
                                          {"loading_status", 4},
                                          {"error_code", -1},
                                          {"error_msg", "submit_support_false"}});
    } else if (!course.hasTask()) {
        // The support is known to be present here, because the first branch took the empty case.
        store.dispatch(CourseUpdateAction{.panelState = course.support->accessible
                                                            ? CoursePanelState::generateGuide
                                                            : CoursePanelState::payGuide});
    } else if (!course.hasData()) {
        // Set before the request, so that the loading time includes it.
        store.mutableState().course.loadStartTime = toolkit::Clock::nowMs();
        const std::string taskId = course.taskId();
        co_await fetchCourseResult(store, fid, taskId, true);
    }
}

// Runs a generation call and hands its answer on.
toolkit::Task<void> generate(AppStore& store, std::string fid, toolkit::Task<CourseTask> call) {
    // A null exception only fills the variant until the try or the catch below replaces it.
    CourseAnswer<CourseTask> answer = std::exception_ptr();
    try {
        answer = co_await std::move(call);
    } catch (...) {
        // A catch handler may not contain co_await, so the exception is kept in the answer and
        // handled after the block. Success and failure then share one call.
        answer = std::current_exception();
    }
    co_await handleCourseGenerateResult(store, fid, std::move(answer));
}

std::string courseUserRight(const AppStore& store) {
    const auto& support = store.state().course.support;
    return support ? support->userRight : std::string();
}

toolkit::Task<void> runRegenerate(AppStore& store) {
    const std::string fid = store.state().video.fid;
    courseStatClick("regeneration");
    store.dispatch(CourseUpdateAction{.isRegenerating = true});
    const auto& data = store.state().course.data;
    // Both data and its detail may be absent: the id is then empty and the video falls back to the
    // current one. generate() still gets the window's fid, even where the detail names another
    // videoFid.
    const std::string courseId = data && data->detail ? data->detail->courseId : std::string();
    const std::string videoFid = data && data->detail ? data->detail->videoFid : fid;
    toolkit::Task<CourseTask> call = requestCourseInitail(videoFid, courseId);
    co_await generate(store, fid, std::move(call));
}

}  // namespace

AppThunk checkCourseSupport(std::string fid, std::string courseId) {
    return [fid = std::move(fid), courseId = std::move(courseId)](AppStore& store) {
        // The coroutine takes its strings by value, so its frame keeps them across waits without
        // relying on this lambda's captures.
        return runCheckCourseSupport(store, fid, courseId);
    };
}

AppThunk checkOpenPanelCourse() {
    return [](AppStore& store) { return runCheckOpenPanelCourse(store); };
}

AppThunk forceOpenCourseEntry() {
    return [](AppStore& store) -> toolkit::Task<void> {
        const auto& course = store.state().course;
        // The exposure is reported just when the tab was not already shown by either route; a
        // second call finds forceShowEntry set and does nothing.
        if (!course.supportEntry() && !course.forceShowEntry) {
            exposeTab();
            store.dispatch(CourseUpdateAction{.forceShowEntry = true});
        }
        co_return;
    };
}

AppThunk submitCourse() {
    return [](AppStore& store) {
        store.mutableState().course.loadStartTime = toolkit::Clock::nowMs();
        const std::string fid = store.state().video.fid;
        return generate(store, fid, requestCourseSubmit(fid, courseUserRight(store)));
    };
}

AppThunk retryCourse() {
    return [](AppStore& store) {
        const std::string fid = store.state().video.fid;
        const auto& course = store.state().course;
        // Without a task there is no id to retry, as after a submission that never produced one,
        // so the request starts afresh.
        if (!course.hasTask()) return generate(store, fid, requestCourseSubmit(fid, courseUserRight(store)));
        return generate(store, fid, requestCourseRetry(fid, course.taskId()));
    };
}

AppThunk regenerateCourse() {
    return [](AppStore& store) { return runRegenerate(store); };
}

AppThunk coursePayAndShowPayingPanel() {
    return [](AppStore& store) -> toolkit::Task<void> {
        // Dispatched before the purchase page is opened, so the tab shows the paying state while
        // openPay is awaited.
        store.dispatch(CourseUpdateAction{.panelState = CoursePanelState::paying});
        const std::string entry = "aiplayer_ppt_times";
        const bool buyZVIP = store.state().user.isSVipOrPlus();
        co_await bridge4app().openPay(entry, buyZVIP);
    };
}

// The order matters: the export is reached through the slice's data, which the reset drops.
// Resetting first would leave no way to cancel its poll from here.
void resetVideoCourseState() {
    cancelCoursePolling();
    const auto& data = store().state().course.data;
    if (data && data->currentExport) data->currentExport->cancelPoll();
    store().dispatch(CourseResetAction{});
}

}  // namespace pelk
