/*
 * Turns the answers of courseware calls into panel states, statistics and the next poll. A
 * generation answer with a task leads to a fetch of its result; results and failures then meet in
 * handleCouserResultData, which passes them to takeData or takeFailure. While the task is still
 * generating, takeData arms the timer, whose shot fetches again, so the loop goes on until a
 * result says otherwise. The course slice of the store and one process-wide timer are shared by
 * these steps, and an answer for a video that is no longer current is dropped.
 */
#include "pelk_video_paly/biz/courseware/course_result.h"

#include <optional>

#include "pelk_video_paly/apis/http_types.h"
#include "pelk_video_paly/biz/ai/ai_service_reply.h"
#include "pelk_video_paly/biz/ai/ai_summary_report.h"
#include "pelk_video_paly/biz/common/show_strong_toast.h"
#include "pelk_video_paly/biz/courseware/course_actions.h"
#include "pelk_video_paly/biz/courseware/course_service.h"
#include "pelk_video_paly/biz/courseware/course_stat.h"
#include "pelk_video_paly/biz/courseware/course_thunks.h"
#include "pelk_video_paly/bridge/bridge4app.h"
#include "pelk_video_paly/utils/tools.h"
#include "toolkit/core/singletons.h"
#include "toolkit/net/connectivity.h"
#include "toolkit/time/clock.h"

namespace pelk {
namespace {

constexpr const char* kExtractFailed = "课件提取失败";
constexpr const char* kDriveFull = "课件提取失败，网盘空间不足";
constexpr std::int64_t kDriveFullCode = 95009;

// The one generation poll of the process; arming replaces the armed one.
struct CoursePollingTimer {
    toolkit::ScopedTimer timer;
};

toolkit::ScopedTimer& coursePollTimer() {
    return toolkit::Singleton<CoursePollingTimer>::instance().timer;
}

// Clears `isRegenerating` together with the panel change, so a failed regeneration does not stay
// marked as running.
void showTaskError(AppStore& store, std::string tips) {
    store.dispatch(CourseUpdateAction{
        .panelState = CoursePanelState::taskError, .isRegenerating = false, .errorTips = std::move(tips)});
}

void openSpacePurchase(bool buyZVIP) {
    toolkit::detach(bridge4app().openPay("aiplayer_ppt_space", buyZVIP));
}

void takeData(AppStore& store, std::shared_ptr<CourseData> data, bool fromInit) {
    // Adopted before the branches, because the poll reads its gap and task id from the store and
    // not from `data`.
    adoptCourseData(store, data);
    const std::string taskId = data->task ? data->task->taskId : std::string();
    if (data->isGenerating()) {
        // The load result is not reported here: it is sent once per load, and must wait for the
        // outcome. `isRegenerating` is left alone for the same reason, as the work is not over.
        store.dispatch(CourseUpdateAction{.panelState = CoursePanelState::generating});
        checkStartPollCourseResult(store);
    } else if (data->taskSuccess()) {
        store.dispatch(CourseUpdateAction{.panelState = CoursePanelState::content, .isRegenerating = false});
        checkStatCourseLoadResult(
            store, {{"loading_result", "success"}, {"loading_status", 2}, {"task_id", taskId}});
    } else if (!data->taskFail() && data->notSupport()) {
        // Reported with a fixed 100204, one of the codes that takeRefusal also shows as not
        // supported.
        checkStatCourseLoadResult(store, {{"loading_result", "fail"},
                                          {"loading_status", data->taskStatus()},
                                          {"task_id", taskId},
                                          {"error_code", 100204},
                                          {"error_msg", data->task->msg}});
        store.dispatch(CourseUpdateAction{.panelState = CoursePanelState::notSupport});
    } else if (data->taskFail()) {
        // A failure without a task is reported as -1 with an empty message, which leads to the
        // general text below.
        const std::int64_t code = data->task ? data->task->errorCode : -1;
        const std::string msg = data->task ? data->task->msg : std::string();
        // A full drive has its own text whatever the service wrote; otherwise the service's
        // message wins, and the general text fills in for an empty one. So 95009 with "x" shows
        // kDriveFull, another code with "x" shows "x", and with no message kExtractFailed.
        const std::string tips = code == kDriveFullCode ? kDriveFull : (!msg.empty() ? msg : kExtractFailed);
        checkStatCourseLoadResult(store, {{"loading_result", "fail"},
                                          {"loading_status", data->taskStatus()},
                                          {"task_id", taskId},
                                          {"error_code", code},
                                          {"error_msg", msg}});
        showTaskError(store, tips);
        const auto& user = store.state().user;
        // The error panel is shown in each case; the purchase page comes on top only for a full
        // drive, outside the first fetch, and when isSVipPlus() is false.
        if (code == kDriveFullCode && !fromInit && !user.isSVipPlus()) openSpacePurchase(user.isSVip());
    }
}

// A refusal the service answered, by its code.
void takeRefusal(AppStore& store, const toolkit::Json& body, bool fromInit) {
    // The key is looked for first, so a body without a code, or one that is no object, counts as
    // -1 and ends in the last branch.
    const bool hasCode = body.is_object() && body.contains("code");
    const std::int64_t code = hasCode ? ToolsExt::getInt(body, "code") : -1;
    const std::string msg = ToolsExt::getString(body, "msg");
    // Sent before the branches so that each refusal is reported, whichever panel follows. A call
    // that failed has the status 100 here and in takeFailure, while takeData sends the task's own
    // status for a failed task.
    checkStatCourseLoadResult(store, {{"loading_result", "fail"},
                                      {"loading_status", 100},
                                      {"task_id", store.state().course.taskId()},
                                      {"error_code", code},
                                      {"error_msg", msg}});
    const auto& user = store.state().user;
    if (code == kDriveFullCode) {
        showTaskError(store, kDriveFull);
        if (!fromInit && !user.isSVipPlus()) openSpacePurchase(user.isSVipOrPlus());
    } else if (code == 100104) {
        showTaskError(store, "课件提取失败，视频不存在或已删除");
    } else if (code == 100105) {
        showTaskError(store, "课件不存在或已删除");
    } else if (code >= 100204 && code <= 100206) {
        store.dispatch(CourseUpdateAction{.panelState = CoursePanelState::notSupport,
                                          .errorTips = msg.empty() ? "当前视频暂时不支持生成课件" : msg});
    } else if (code == 100303) {
        // With the monthly quota used up, a user for whom isSVipPlus() is false is taken to the
        // purchase; the others get a toast and the quota panel. The purchase is detached because
        // this function is no coroutine and cannot await it.
        if (!user.isSVipPlus()) {
            toolkit::detach(store.dispatch(coursePayAndShowPayingPanel()));
        } else {
            showStrongToast(msg.empty() ? "本月课件提取次数已达上限" : msg, false);
            store.dispatch(CourseUpdateAction{.panelState = CoursePanelState::payGuide});
        }
    } else {
        showTaskError(store, kExtractFailed);
    }
}

toolkit::Task<void> takeFailure(AppStore& store, std::string fid, std::exception_ptr failure, bool fromInit) {
    // Done up front, since the not-supported and quota branches of takeRefusal do not clear the
    // flag themselves.
    store.dispatch(CourseUpdateAction{.isRegenerating = false});
    std::optional<HttpReply> refusal;
    try {
        std::rethrow_exception(failure);
    } catch (const HttpError& error) {
        // The reply is copied out so that the handling can run after the handler has ended:
        // co_await is not allowed inside a catch block. An HttpError without a reply, like other
        // exceptions, leaves `refusal` empty and is treated as a network failure.
        refusal = error.reply;
    } catch (...) {
    }
    if (refusal) {
        takeRefusal(store, decodeAIReplyBody(refusal->data), fromInit);
        co_return;
    }
    checkStatCourseLoadResult(store, {{"loading_result", "fail"},
                                      {"loading_status", 100},
                                      {"task_id", store.state().course.taskId()},
                                      {"error_code", "-1"},
                                      {"error_msg", "网络异常"}});
    const auto connection = co_await toolkit::connectivity().checkConnectivity();
    // Checked again, because the user may have changed the video while the connectivity check was
    // awaited.
    if (!isCurrentVideo(store, fid)) co_return;
    if (connection == toolkit::ConnectivityResult::none) {
        store.dispatch(CourseUpdateAction{.panelState = CoursePanelState::notNetwork});
    } else {
        showTaskError(store, kExtractFailed);
    }
}

}  // namespace

void adoptCourseData(AppStore& store, std::shared_ptr<CourseData> next) {
    const auto& held = store.state().course.data;
    // The export moves over only if `next` is another object and has none of its own; adopting the
    // same record again changes nothing. It must happen before the dispatch, which replaces the
    // held record.
    if (held && held != next && held->currentExport && !next->currentExport)
        next->currentExport = held->currentExport;
    store.dispatch(CourseUpdateAction{.data = std::move(next)});
}

toolkit::Task<void> handleCourseGenerateResult(AppStore& store, std::string fid,
                                               CourseAnswer<CourseTask> answer) {
    if (!isCurrentVideo(store, fid)) co_return;
    if (const auto* task = std::get_if<CourseTask>(&answer)) {
        // A task with `aiFinish` set is reported with status 2, whatever its own status says.
        courseStatEvent("ai_ppt_generation_result", {{"d", "generation_result"},
                                                     {"task_id", task->taskId},
                                                     {"task_status", task->aiFinish ? 2 : task->status},
                                                     {"error_code", task->errorCode}});
        // The held record is changed in place, so its other contents stay and whoever shares the
        // pointer sees the new task. A new record is made only when there is none.
        auto data = store.state().course.data;
        if (!data) data = std::make_shared<CourseData>();
        data->task = *task;
        store.dispatch(CourseUpdateAction{.data = data});
        // Fetched at once even when the task is still running: takeData then decides between
        // showing the result and polling.
        co_await fetchCourseResult(store, fid, task->taskId);
        co_return;
    }
    const auto failure = std::get<std::exception_ptr>(answer);
    // Only a failure that carries a reply gives a generation event, as there is a code to report;
    // the failure itself is handled below in either case.
    try {
        std::rethrow_exception(failure);
    } catch (const HttpError& error) {
        if (error.reply) {
            const toolkit::Json body = decodeAIReplyBody(error.reply->data);
            courseStatEvent("ai_ppt_generation_result",
                            {{"task_status", 3}, {"error_code", ToolsExt::getInt(body, "code")}});
        }
    } catch (...) {
    }
    // The same exception is wrapped for the other answer type, so failed submits and failed
    // fetches share one path. `fromInit` stays false, which lets a full drive open the purchase
    // page.
    CourseAnswer<CourseData> failed = failure;
    co_await handleCouserResultData(store, fid, std::move(failed));
}

toolkit::Task<void> handleCouserResultData(AppStore& store, std::string fid, CourseAnswer<CourseData> answer,
                                           bool fromInit) {
    // A late answer for a video that was left must not change the panel or the record of the
    // current one.
    if (!isCurrentVideo(store, fid)) co_return;
    if (auto* data = std::get_if<CourseData>(&answer)) {
        takeData(store, std::make_shared<CourseData>(std::move(*data)), fromInit);
        co_return;
    }
    co_await takeFailure(store, fid, std::get<std::exception_ptr>(answer), fromInit);
}

toolkit::Task<void> fetchCourseResult(AppStore& store, std::string fid, std::string taskId, bool fromInit) {
    // The null pointer is only a placeholder: both ways through the try replace it before it is
    // read. Rethrowing a null exception pointer would be undefined behaviour.
    CourseAnswer<CourseData> answer = std::exception_ptr();
    try {
        answer = co_await requestCourseResult(fid, taskId);
    } catch (...) {
        answer = std::current_exception();
    }
    co_await handleCouserResultData(store, fid, std::move(answer), fromInit);
}

void checkStartPollCourseResult(AppStore& store) {
    const auto& data = store.state().course.data;
    const std::int64_t gap = data && data->task ? data->task->tqGap : 0;
    const std::string taskId = data && data->task ? data->task->taskId : std::string();
    // Without a positive gap or a task id no poll is armed, and one armed earlier is left as it
    // is.
    if (gap <= 0 || taskId.empty()) return;
    // Assigning replaces the waiting shot, so two polls never wait at once. The task id is
    // captured by value, as the record it came from may be replaced before the shot fires. A
    // polled fetch does not count as the first one.
    coursePollTimer() = toolkit::Timer::singleShot(gap, [taskId] {
        AppStore& s = pelk::store();
        toolkit::detach(fetchCourseResult(s, s.state().video.fid, taskId));
    });
}

// Stops a shot that is still waiting. A fetch already under way goes on, and its answer is taken
// if its video is still current.
void cancelCoursePolling() {
    coursePollTimer().cancel();
}

bool isCoursePollingArmed() {
    return coursePollTimer().isActive();
}

void checkStatCourseLoadResult(AppStore& store, const toolkit::Json& extra) {
    auto& course = store.mutableState().course;
    if (course.loadFinish) return;
    // Set before the event is built, so the first outcome of a load wins and later ones send
    // nothing. It is written straight into the state, without an action.
    course.loadFinish = true;
    toolkit::Json data{{"time_consuming", toolkit::Clock::nowMs() - course.loadStartTime},
                       {"content_type", course.support && course.support->task ? "1" : "0"},
                       {"task_id", course.taskId()}};
    // Keys in `extra` replace the ones above: takeData's task id, for example, takes the place of
    // the slice's. Keys it lacks keep the values set here.
    for (const auto& [key, value] : extra.items()) data[key] = value;
    courseStatEvent("ai_ppt_loading_result", data);
}

}  // namespace pelk
