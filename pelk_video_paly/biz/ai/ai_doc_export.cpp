/*
 * Runs one transcript export from the first toast to the final statistics. The action copies what
 * it needs from the store, asks the service for the file and then ends in one of three ways: a
 * toast that leads to the exported file's folder, a toast or the purchase page chosen by the
 * refusal's business code, or a general failure message. Each outcome of the request is reported
 * with the same format name and task id, so that the reports can be matched.
 */
#include <optional>

#include "pelk_video_paly/biz/ai/ai_doc_actions.h"
#include "pelk_video_paly/biz/ai/ai_service_reply.h"
#include "pelk_video_paly/biz/ai/ai_summary_report.h"
#include "pelk_video_paly/biz/ai/ai_summary_service.h"
#include "pelk_video_paly/biz/ai/ai_summary_stat.h"
#include "pelk_video_paly/biz/common/show_strong_toast.h"
#include "pelk_video_paly/biz/common/toast.h"
#include "pelk_video_paly/bridge/bridge4app.h"
#include "pelk_video_paly/store/effects/video_manager.h"
#include "pelk_video_paly/utils/tools.h"
#include "toolkit/time/clock.h"

namespace pelk {
namespace {

constexpr const char* kExportFailed = "文稿原文导出失败，请稍后重试";
constexpr std::int64_t kExportToastMs = 3000;

// How a refused export ends: the toast or purchase page shown, and the result reported.
std::string onExportRefused(const AppState& state, std::int64_t code, const std::string& msg) {
    // For a user who is not isSVipPlus(), code 100301 pauses the video, opens the purchase page
    // with "aiplayer_summary_export" and yields "pay"; 95009 takes the same way with
    // "aiplayer_summary_space" but yields "fail".
    const bool usedUp = code == 100301 || code == 100302;
    const bool driveFull = code == 95009;
    if (!usedUp && !driveFull) {
        showStrongToast(msg.empty() ? kExportFailed : msg, false);
        return "fail";
    }
    if (state.user.isSVipPlus()) {
        showStrongToast(usedUp ? msg : "网盘空间不足，文稿导出失败", false);
    } else {
        videoManager().pause();
        toolkit::detach(bridge4app().openPay(usedUp ? "aiplayer_summary_export" : "aiplayer_summary_space",
                                             state.user.isSVip()));
    }
    return usedUp ? "pay" : "fail";
}

void showExported(const std::string& statName, const toolkit::Json& data) {
    const std::string exportedFid = ToolsExt::getString(data, "fid");
    const std::string folderFid = ToolsExt::getString(data, "pdir_fid");
    // The click can come long after the export has ended, so the lambda holds its own copies of
    // the ids and the format name.
    Toast::strongToast(
        "已导出到视频所在目录", kToastSuccessIcon, kExportToastMs, "去查看",
        [statName, exportedFid, folderFid] {
            reportAISummaryStat(AISummaryStat::clickExportToast(), {{"export_format", statName}});
            videoManager().pause();
            toolkit::detach(bridge4app().openPdirDirectory(exportedFid, folderFid));
        });
}

}  // namespace

toolkit::Task<void> ExportDocAction::operator()(AppStore& store) const {
    Toast::strongToast("文稿原文正在导出", "");
    const std::int64_t start = toolkit::Clock::nowMs();
    const std::string fid = store.state().video.fid;
    const std::string title = store.state().video.fileTitle();
    const auto& vm = store.state().aiSummary.vmFullText;
    if (!vm || !vm->task) co_return;
    // Copied before the co_await, because vm refers into the store, whose state may change while
    // the request runs.
    const std::string taskId = vm->task->taskId;
    const std::string fileName = title + "_文稿." + exportTypeName(option.type);
    const std::string statName = option.statName();
    std::optional<HttpReply> refusal;
    try {
        HttpReply reply = co_await exportAIDoc(fileName, taskId, option.type, fid);
        const AIServiceReply envelope(std::move(reply.data));
        // A reply can arrive without an HttpError and still carry a failure, so the envelope
        // decides about success.
        if (!envelope.isSuccess()) {
            showStrongToast(kExportFailed, false);
            reportAISummaryStat(AISummaryStat::customExportResult(),
                                {{"export_format", statName}, {"result", "fail"}, {"task_id", taskId}});
            co_return;
        }
        reportAISummaryStat(AISummaryStat::expoExportToast(), {{"export_format", statName}});
        reportAISummaryStat(AISummaryStat::customExportResult(),
                            {{"export_format", statName},
                             {"result", "success"},
                             {"task_id", taskId},
                             {"time_consuming", toolkit::Clock::nowMs() - start}});
        showExported(statName, envelope.data());
        co_return;
    } catch (const HttpError& error) {
        // Only the reply is kept here and judged after the try block; a failure without one leaves
        // refusal empty and is reported with error code -1.
        refusal = error.reply;
    } catch (const std::exception&) {
    }
    std::string result = "fail";
    std::int64_t code = -1;
    if (refusal) {
        const AIServiceReply envelope(refusal->data);
        code = envelope.bizErrCode();
        result = onExportRefused(store.state(), code, envelope.msg());
    } else {
        showStrongToast(kExportFailed, false);
    }
    reportAISummaryStat(
        AISummaryStat::customExportResult(),
        {{"export_format", statName}, {"result", result}, {"task_id", taskId}, {"error_code", code}});
}

}  // namespace pelk
