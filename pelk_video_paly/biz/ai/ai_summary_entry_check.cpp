/*
 * Asks the service about the current video and sets the summary page from the answer. An automatic
 * check first resets the page status and the stored manuscript. The reply is reduced to a page
 * status, stored with the agreement and the manuscript, and followed by the installed flows, which
 * get the results and, with the document tab open, the start of polling. The fid read before the
 * call is compared after each wait, so a switch of video ends the check. Exceptions are saved and
 * handled after the try block.
 */
#include "pelk_video_paly/biz/ai/ai_summary_entry_check.h"

#include <exception>
#include <functional>
#include <vector>

#include "pelk_video_paly/biz/ai/ai_summary_flows.h"
#include "pelk_video_paly/biz/ai/ai_summary_report.h"
#include "pelk_video_paly/biz/ai/ai_summary_service.h"
#include "pelk_video_paly/biz/ai/ai_summary_stat.h"
#include "pelk_video_paly/biz/ai/video_ai_summary_page_actions.h"
#include "pelk_video_paly/biz/common/toast.h"
#include "pelk_video_paly/utils/tools.h"
#include "toolkit/core/errors.h"
#include "toolkit/time/clock.h"

namespace pelk {
namespace {

constexpr std::int64_t kTaskRunning = 1;

// Gets the status as the reply gave it: the caller reports before a missing agreement turns it
// into notSubmit. Apart from notSupport, each status is reported as an exposure of the tab.
void reportCheck(AISummaryPageStatus status) {
    if (status == AISummaryPageStatus::notSupport) {
        reportAISummaryStat(AISummaryStat::customLoadingResult(), {{"module", "aisummary"},
                                                                   {"loading_result", "fail"},
                                                                   {"loading_status", 4},
                                                                   {"time_consuming", 0},
                                                                   {"error_msg", "submit_support_false"}});
    } else {
        reportAISummaryStat(AISummaryStat::expoTabAISummary());
    }
}

std::vector<std::string> taskIdsOf(const toolkit::Json& manuscript) {
    std::vector<std::string> ids;
    for (const auto& task : ToolsExt::getList(manuscript, "task_list"))
        ids.push_back(ToolsExt::getString(task, "task_id"));
    return ids;
}

toolkit::Task<void> runCheck(AppStore& store, bool userFlag) {
    const std::int64_t start = toolkit::Clock::nowMs();
    // The reset comes before the request, so the previous video's manuscript is gone while the
    // answer is awaited. A check caused by the user keeps the present state until then.
    if (!userFlag)
        store.dispatch(AISummaryUpdateAction{
            .pageStatus = AISummaryPageStatus::idle, .forceShowEntry = false, .clean = true});
    const std::string fid = store.state().video.fid;
    std::exception_ptr failure;
    try {
        const HttpReply reply = co_await checkAIDocSupport(fid);
        // An answer about the previous video changes nothing of the current one.
        if (!isCurrentVideo(store, fid)) co_return;
        const AIServiceReply envelope(reply.data);
        AISummaryPageStatus status = genStatusByAICheck(envelope);
        reportCheck(status);
        // Must stay alive as a local: `manuscript` below refers into it and is still read after
        // the dispatch.
        const toolkit::Json data = envelope.serverData();
        const bool grant = ToolsExt::getBool(data, "grant_status");
        // Without the agreement the page asks for it first, whatever else it would show.
        if (!grant) status = AISummaryPageStatus::notSubmit;
        const auto& manuscript = ToolsExt::at(data, "manuscript");
        // A manuscript that is not an object is passed as absent, which keeps the one in the slice
        // instead of clearing it.
        store.dispatch(AISummaryUpdateAction{
            .pageStatus = status,
            .isGrant = grant,
            .manuscript = manuscript.is_object() ? std::optional<toolkit::Json>(manuscript) : std::nullopt});
        // These two statuses imply a non-empty task list, unless the agreement is missing, in
        // which case the status is already notSubmit and nothing is fetched.
        if (status == AISummaryPageStatus::success || status == AISummaryPageStatus::generating)
            co_await aiSummaryFlows().fetchResults(store, taskIdsOf(manuscript), fid, start);
        if (!isCurrentVideo(store, fid)) co_return;
        // Not tied to the two statuses above: with the tab open, polling is started for any
        // status.
        if (store.state().window.isDocTab()) aiSummaryFlows().startPolling(store, fid, start, true);
        co_return;
    } catch (...) {
        toolkit::rethrowIfOwnerGone();
        failure = std::current_exception();
    }
    const std::function<void(const AIServiceReply&)> onRefusal = [userFlag,
                                                                  &store](const AIServiceReply& refusal) {
        // The toast is limited to known codes while the page error takes the service's message for
        // any code. For example, 100201 shows the message in both places; a code of 5 toasts the
        // fixed text and still puts the message on the page.
        if (userFlag)
            Toast::showText(errorMsgMap(refusal.bizErrCode(), refusal.msg()).value_or("生成总结失败"));
        store.dispatch(AISummaryUpdateAction{.pageStatus = AISummaryPageStatus::err,
                                             .pageErr = AIPageErr::bizErr(refusal.msg())});
    };
    co_await showAISummaryFailure(store, fid, failure, onRefusal);
}

}  // namespace

// The first test that matches decides, so the task list counts only for a supported and accessible
// video. Success means that at least one task is no longer running, not that it ended well: task
// statuses 1 and 1 give generating, while 1 and 2 give success.
AISummaryPageStatus genStatusByAICheck(const AIServiceReply& reply) {
    if (reply.isFail()) return AISummaryPageStatus::err;
    // Kept as a local value because serverData() returns a temporary; `tasks` below is read from
    // it.
    const toolkit::Json manuscript = ToolsExt::getJsonMap(reply.serverData(), "manuscript");
    if (!ToolsExt::getBool(manuscript, "entry_support") && !ToolsExt::getBool(manuscript, "submit_support"))
        return AISummaryPageStatus::notSupport;
    if (!ToolsExt::getBool(manuscript, "accessible")) return AISummaryPageStatus::countLimit;
    const auto& tasks = ToolsExt::getList(manuscript, "task_list");
    if (tasks.empty()) return AISummaryPageStatus::notSubmit;
    for (const auto& task : tasks)
        if (ToolsExt::getInt(task, "status") != kTaskRunning) return AISummaryPageStatus::success;
    return AISummaryPageStatus::generating;
}

std::optional<std::string> errorMsgMap(std::int64_t code, const std::string& message) {
    switch (code) {
        case 100201:
        case 100202:
        case 100203:
        case 100301:
        case 100302:
        case 14004:
            return message;
        default:
            return std::nullopt;
    }
}

AppThunk checkAISummaryEntry(bool userFlag) {
    // The lambda is not a coroutine itself: it passes the flag by value to runCheck, so a running
    // check does not depend on the lambda staying alive.
    return [userFlag](AppStore& store) { return runCheck(store, userFlag); };
}

}  // namespace pelk
