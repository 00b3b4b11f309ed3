/*
 * Exports a courseware in a chosen format and follows the server's task until it ends. `runExport`
 * sends the request and hands the answer to `handleExportResult`, which tells apart an error, a
 * finished export and a pending one that arms a single timer. When the timer fires,
 * `pollCourseExportTask` asks again and gives its answer to the same function, so each round
 * decides afresh whether another follows. The current export lives in the courseware data, where
 * the finish toast and `openCourseExportFile` read it.
 */
#include "pelk_video_paly/biz/courseware/course_export.h"

#include <memory>
#include <optional>

#include "pelk_video_paly/biz/ai/ai_summary_report.h"
#include "pelk_video_paly/biz/common/show_strong_toast.h"
#include "pelk_video_paly/biz/common/toast.h"
#include "pelk_video_paly/biz/courseware/course_actions.h"
#include "pelk_video_paly/biz/courseware/course_service.h"
#include "pelk_video_paly/biz/courseware/course_stat.h"
#include "pelk_video_paly/bridge/bridge4app.h"
#include "pelk_video_paly/store/effects/video_manager.h"
#include "toolkit/time/clock.h"

namespace pelk {
namespace {

constexpr std::int64_t kFinishToastMs = 3000;

// The export becomes the courseware's current one (a courseware that has gone with a
// video switch takes nothing).
void setCurrentExport(AppStore& store, const CourseExportData& record) {
    const auto data = store.state().course.data;
    if (!data) return;
    // The record is copied; copies share one timer through its shared pointer.
    data->currentExport = record;
    store.dispatch(CourseUpdateAction{.data = data});
}

toolkit::Json exportFormat(const CourseExportOption& option) {
    return {{"export_format", option.statName()}};
}

toolkit::Task<void> runExport(AppStore& store, std::string videoFid, CourseExportOption option) {
    courseStatClick("export", exportFormat(option));
    const auto data = store.state().course.data;
    // The courseware holds one current export, so the poll of the earlier one is called off before
    // a new request.
    if (data && data->currentExport) data->currentExport->cancelPoll();
    const std::string fileName = store.state().video.fileTitle() + "_课件." + option.extension();
    Toast::showText("正在导出 " + fileName);
    // Taken before the request so that the reported time includes the wait for its answer.
    const std::int64_t start = toolkit::Clock::nowMs();
    const std::string courseId = data && data->detail ? data->detail->courseId : std::string();
    CourseExportData record = co_await requestCourseExport(videoFid, courseId, option, fileName);
    if (!isCurrentVideo(store, videoFid)) co_return;
    record.startTime = start;
    setCurrentExport(store, record);
    handleExportResult(store, std::move(record), option);
}

}  // namespace

AppThunk exportCourse(std::string videoFid, CourseExportOption option) {
    return [videoFid = std::move(videoFid), option](AppStore& store) {
        return runExport(store, videoFid, option);
    };
}

void handleExportResult(AppStore& store, CourseExportData record, CourseExportOption option) {
    if (record.code != 0) {
        handleExportError(store, record.code, record.msg, option, record.taskId());
        return;
    }
    if (!record.finish()) {
        const std::string taskId = record.taskId();
        // Without a positive gap or a task id no further poll is scheduled, and the export is left
        // as it stands.
        if (record.task->tqGap <= 0 || taskId.empty()) return;
        // The poll knows its record only through what it needs, so that the record
        // holding the timer is not held by the timer in turn.
        const std::string videoFid = record.videoFid;
        const std::int64_t startTime = record.startTime;
        record.timer = std::make_shared<toolkit::ScopedTimer>(
            toolkit::Timer::singleShot(record.task->tqGap, [videoFid, taskId, startTime, option] {
                // The next round starts from a fresh record with status 1, generating; the start
                // time goes along so that the total spans all rounds.
                CourseExportData pending;
                pending.videoFid = videoFid;
                pending.exportOption = option;
                pending.task = CourseTask{.taskId = taskId, .status = 1};
                pending.startTime = startTime;
                toolkit::detach(pollCourseExportTask(pelk::store(), std::move(pending), option));
            }));
        // Storing the record keeps the timer's shared pointer alive after this function returns
        // and its own record is gone.
        setCurrentExport(store, record);
        return;
    }
    // Must come before `handleExportFinish`, which takes the format from the stored record.
    setCurrentExport(store, record);
    if (!record.success()) {
        // A record without a task gives -1 and an empty text, which ends in the general failure
        // toast.
        handleExportError(store, record.task ? record.task->errorCode : -1,
                          record.task ? record.task->msg : "", option, record.taskId());
        return;
    }
    handleExportFinish(store);
    toolkit::Json result{
        {"export_format", option.statName()}, {"result", "success"}, {"task_id", record.taskId()}};
    // A start time of 0 means unknown and is left out; from 1000 to 9500 it reports 8500.
    if (record.startTime != 0) result["time_consuming"] = toolkit::Clock::nowMs() - record.startTime;
    courseStatEvent("ai_ppt_export_result", result);
}

toolkit::Task<void> pollCourseExportTask(AppStore& store, CourseExportData record,
                                         CourseExportOption option) {
    const std::string taskId = record.taskId();
    CourseExportData answer = co_await requestCourseExportResult(record.videoFid, taskId, option);
    if (!isCurrentVideo(store, record.videoFid)) co_return;
    // Carried over by hand: the finish statistic measures from the first request, not from this
    // poll.
    answer.startTime = record.startTime;
    handleExportResult(store, std::move(answer), option);
}

void handleExportError(AppStore& store, std::int64_t code, const std::string& msg, CourseExportOption option,
                       const std::string& taskId) {
    const auto& user = store.state().user;
    // Code 100304 from a user without `isSVipPlus` opens the payment and shows no error toast; the
    // same code from a user with it goes on to the switch below.
    const bool pay = (code == 100304 || code == 95009) && !user.isSVipPlus();
    courseStatEvent("ai_ppt_export_result", {{"export_format", option.statName()},
                                             {"result", pay ? "pay" : "fail"},
                                             {"error_code", code},
                                             {"task_id", taskId}});
    if (pay) {
        toolkit::detach(bridge4app().openPay(code == 100304 ? "aiplayer_ppt_export" : "aiplayer_ppt_space",
                                             user.isSVip()));
        return;
    }
    switch (code) {
        case 100304:
            showStrongToast(msg.empty() ? "课件导出权益不足" : msg, false);
            break;
        case 95009:
            showStrongToast("导出失败，网盘空间不足", false);
            break;
        case 100104:
            showStrongToast("视频不存在或已删除", false);
            break;
        case 100105:
            showStrongToast("课件不存在或已删除", false);
            break;
        default:
            showStrongToast(msg.empty() ? "导出课件失败，请稍后再重试" : msg, false);
            break;
    }
}

void handleExportFinish(AppStore& store) {
    const auto& data = store.state().course.data;
    // The toast's button captures the format by value, so a later click reports the one that was
    // exposed even if another export has become current by then.
    const auto format = data && data->currentExport ? exportFormat(data->currentExport->exportOption)
                                                    : toolkit::Json::object();
    Toast::strongToast("已导出到视频所在目录", kToastSuccessIcon, kFinishToastMs, "去查看", [format] {
        courseStatClick("export_toast", format);
        toolkit::detach(pelk::store().dispatch(openCourseExportFile()));
    });
    courseStatExposure("export_toast", format);
}

AppThunk openCourseExportFile() {
    return [](AppStore& store) -> toolkit::Task<void> {
        videoManager().pause();
        const auto& data = store.state().course.data;
        if (!data || !data->currentExport) co_return;
        // Copied before the wait, because a new export or a video switch can replace the current
        // record while the folder is opening.
        const std::optional<std::string> fid = data->currentExport->fid;
        const std::optional<std::string> folder = data->currentExport->pfid;
        co_await bridge4app().openPdirDirectory(fid, folder);
    };
}

}  // namespace pelk
