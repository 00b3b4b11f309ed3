/*
 * Submits the current video for an AI summary and turns the outcome into page state. The action
 * shows the generating page at once, sends the request, reports the returned tasks, waits for the
 * gap the service names, fetches a first result and then hands over to polling. A refusal in a
 * normal reply and one that arrives with an exception end in the same handler, which chooses
 * between the error page, the count limit and the purchase. The fid is compared with the store's
 * after the submit and again after the wait, so work for a previous video stops there.
 */
#include <exception>
#include <functional>
#include <vector>

#include "pelk_video_paly/biz/ai/ai_doc_actions.h"
#include "pelk_video_paly/biz/ai/ai_doc_polling.h"
#include "pelk_video_paly/biz/ai/ai_doc_result.h"
#include "pelk_video_paly/biz/ai/ai_service_reply.h"
#include "pelk_video_paly/biz/ai/ai_summary_report.h"
#include "pelk_video_paly/biz/ai/ai_summary_service.h"
#include "pelk_video_paly/biz/ai/ai_summary_stat.h"
#include "pelk_video_paly/biz/ai/video_ai_summary_page_actions.h"
#include "pelk_video_paly/biz/common/show_strong_toast.h"
#include "pelk_video_paly/bridge/bridge4app.h"
#include "pelk_video_paly/store/effects/video_manager.h"
#include "pelk_video_paly/utils/tools.h"
#include "toolkit/core/errors.h"
#include "toolkit/time/clock.h"

namespace pelk {
namespace {

bool isAllowanceUsedUp(std::int64_t code) {
    return code == 100301 || code == 100302;
}

// The first match wins: the free limit hides any membership, and a user for whom both membership
// tests hold is sent as "zvip".
std::string userRightOf(const AppState& state) {
    if (state.aiSummary.isFreeLimit()) return "free_limit";
    if (state.user.isSVipPlus()) return "zvip";
    if (state.user.isSVip()) return "svip";
    return "";
}

// The service refused the submit with `code`.
void onSubmitRefused(AppStore& store, std::int64_t code, const std::string& msg) {
    // Codes other than the two above, including the -1 of a body that is not an object, end on the
    // error page.
    if (!isAllowanceUsedUp(code)) {
        store.dispatch(
            AISummaryUpdateAction{.pageStatus = AISummaryPageStatus::err, .pageErr = AIPageErr::bizErr(msg)});
        return;
    }
    const auto& user = store.state().user;
    if (user.isSVipPlus()) {
        showStrongToast(msg, false);
        store.dispatch(AISummaryUpdateAction{.pageStatus = AISummaryPageStatus::countLimit});
        return;
    }
    // This function is not a coroutine, so openPay is detached rather than awaited, and the page
    // goes to paying without waiting for its outcome.
    videoManager().pause();
    toolkit::detach(bridge4app().openPay("aiplayer_summary_times", user.isSVip()));
    store.dispatch(AISummaryUpdateAction{.pageStatus = AISummaryPageStatus::paying});
}

void reportSubmitted(const AITask& task) {
    toolkit::Json extras{
        {"task_type", task.taskTypeCode}, {"task_status", task.taskStatusCode}, {"task_id", task.taskId}};
    if (task.taskStatus == AITaskStatus::fail) extras["error_code"] = task.errorCode;
    reportAISummaryStat(AISummaryStat::customGenerationResult(), extras);
}

}  // namespace

toolkit::Task<void> SubmitDocAction::operator()(AppStore& store) const {
    // Taken before the submit, so the elapsed time passed on later covers the request, the wait
    // and the result call.
    const std::int64_t start = toolkit::Clock::nowMs();
    const std::string fid = store.state().video.fid;
    store.dispatch(AISummaryUpdateAction{.pageStatus = AISummaryPageStatus::generating});
    const std::string userRight = userRightOf(store.state());
    // C++ does not allow co_await inside a catch handler, so the exception is kept here and
    // handled after the try block.
    std::exception_ptr failure;
    try {
        HttpReply reply = co_await submitAIDocTask(userRight, fid);
        if (!isCurrentVideo(store, fid)) co_return;
        const AIServiceReply envelope(std::move(reply.data));
        if (envelope.isFail()) {
            // No task came back to take a type and status from, so fixed values are sent with the
            // envelope's code.
            reportAISummaryStat(
                AISummaryStat::customGenerationResult(),
                {{"task_type", 0}, {"task_status", 3}, {"error_code", envelope.bizErrCode()}});
            // A refusal in a successful reply is the same refusal as one with an error
            // status: the page must not rest on "generating" with nothing polled.
            onSubmitRefused(store, envelope.bizErrCode(), envelope.msg());
            co_return;
        }
        const toolkit::Json& data = envelope.data();
        std::vector<std::string> ids;
        for (const auto& object : ToolsExt::getList(data, "task_list")) {
            const AITask task = AITask::fromJson(object);
            reportSubmitted(task);
            ids.push_back(task.taskId);
        }
        const std::int64_t gap = ToolsExt::getInt(data, "tq_gap");
        co_await toolkit::delay(gap);
        // The user may have switched video during the wait, so the fid is checked again before
        // results are requested.
        if (!isCurrentVideo(store, fid)) co_return;
        AIDocResultReply result = co_await queryAIDocResult(ids, fid);
        handleDocResult(std::move(result), store, toolkit::Clock::nowMs() - start, fid, true);
        store.dispatch(PollingDocTaskAction{fid, start, true});
        co_return;
    } catch (...) {
        // Must come first: when this throws again, the coroutine ends here and the failure
        // handling below, which uses the store, is not reached.
        toolkit::rethrowIfOwnerGone();
        failure = std::current_exception();
    }
    const std::function<void(const AIServiceReply&)> onRefusal = [&store](const AIServiceReply& refusal) {
        onSubmitRefused(store, refusal.bizErrCode(), refusal.msg());
    };
    co_await showAISummaryFailure(store, fid, failure, onRefusal);
}

AppThunk buyAISummaryService() {
    // Reads the membership when the thunk runs, not when it is created. Unlike the refusal path,
    // it awaits openPay and leaves the page status alone.
    return [](AppStore& store) -> toolkit::Task<void> {
        co_await bridge4app().openPay("aiplayer_summary_times", store.state().user.isSVip());
    };
}

}  // namespace pelk
