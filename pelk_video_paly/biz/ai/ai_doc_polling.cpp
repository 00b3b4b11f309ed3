#include "pelk_video_paly/biz/ai/ai_doc_polling.h"

#include <algorithm>
#include <vector>

#include "pelk_video_paly/biz/ai/ai_doc_result.h"
#include "pelk_video_paly/biz/ai/ai_summary_report.h"
#include "pelk_video_paly/biz/ai/ai_summary_service.h"
#include "toolkit/core/singletons.h"
#include "toolkit/time/clock.h"

namespace pelk {
namespace {

// The one polling timer of the process; a new cycle replaces the armed one.
struct AIDocPollingTimer {
    toolkit::ScopedTimer timer;
};

toolkit::ScopedTimer& pollingTimer() {
    return toolkit::Singleton<AIDocPollingTimer>::instance().timer;
}

toolkit::Task<void> pollOnce(std::vector<std::string> ids, std::string fid, std::int64_t startMs,
                             bool isFirstPolling) {
    AppStore& appStore = store();
    // With the tab hidden polling rests; opening the tab starts it again.
    if (!appStore.state().window.isDocTab()) co_return;
    AIDocResultReply reply = co_await queryAIDocResult(ids, fid);
    handleDocResult(std::move(reply), appStore, toolkit::Clock::nowMs() - startMs, fid, true, true,
                    isFirstPolling);
    appStore.dispatch(PollingDocTaskAction{fid, startMs, false});
}

}  // namespace

void PollingDocTaskAction::operator()(AppStore& appStore) const {
    cancelAIDocPolling();
    // The running tasks in the slice belong to the current video only.
    if (!isCurrentVideo(appStore, fid)) return;
    std::vector<std::string> ids;
    std::int64_t delay = 0;
    for (const auto& task : appStore.state().aiSummary.tasks()) {
        if (!task || !task->isRunning() || task->taskId.empty()) continue;
        ids.push_back(task->taskId);
        delay = std::max(delay, task->tqGap);
    }
    if (ids.empty() || delay <= 0) return;
    pollingTimer() =
        toolkit::Timer::singleShot(delay, [ids, fid = fid, startMs = startMs, first = isFirstPolling] {
            toolkit::detach(pollOnce(ids, fid, startMs, first));
        });
}

void cancelAIDocPolling() {
    pollingTimer().cancel();
}

bool isAIDocPollingArmed() {
    return pollingTimer().isActive();
}

}  // namespace pelk
