/*
 * Connects the summary tab's flows to the code that does the work: results are queried and passed
 * to the shared result handling, and polling starts through a dispatched action. A check reaches
 * these flows only after the install function has run.
 */
#include "pelk_video_paly/biz/ai/ai_summary_doc_flows.h"

#include "pelk_video_paly/biz/ai/ai_doc_polling.h"
#include "pelk_video_paly/biz/ai/ai_doc_result.h"
#include "pelk_video_paly/biz/ai/ai_summary_service.h"
#include "toolkit/time/clock.h"

namespace pelk {

toolkit::Task<void> AISummaryDocFlows::fetchResults(AppStore& store, std::vector<std::string> taskIds,
                                                    std::string fid, std::int64_t startMs) {
    // The fid is copied into the call rather than moved, because the result handling needs it
    // afterwards.
    AIDocResultReply reply = co_await queryAIDocResult(std::move(taskIds), fid);
    handleDocResult(std::move(reply), store, toolkit::Clock::nowMs() - startMs, fid, false);
}

void AISummaryDocFlows::startPolling(AppStore& store, std::string fid, std::int64_t startMs,
                                     bool isFirstPolling) {
    store.dispatch(PollingDocTaskAction{std::move(fid), startMs, isFirstPolling});
}

void installAISummaryFlows() {
    setAISummaryFlows(std::make_shared<AISummaryDocFlows>());
}

}  // namespace pelk
