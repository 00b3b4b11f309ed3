#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pelk_video_paly/store/app_store.h"
#include "toolkit/async/task.h"

namespace pelk {

// What the AI summary tab does after an entry check found tasks: fetch and show their
// results, and keep polling those still running while the tab is open. The tab
// installs its own; until it does, a check only decides the page status.
class AISummaryFlows {
public:
    virtual ~AISummaryFlows() = default;

    // The results of `taskIds` for the video `fid`, for a check started at `startMs`.
    [[nodiscard]] virtual toolkit::Task<void> fetchResults(AppStore& /*store*/,
                                                           std::vector<std::string> /*taskIds*/,
                                                           std::string /*fid*/, std::int64_t /*startMs*/) {
        co_return;
    }
    // Polls the running tasks of the slice while the tab stays open.
    virtual void startPolling(AppStore& /*store*/, std::string /*fid*/, std::int64_t /*startMs*/,
                              bool /*isFirstPolling*/) {}
};

// The installed flows, or ones that do nothing.
AISummaryFlows& aiSummaryFlows();
// nullptr goes back to doing nothing.
void setAISummaryFlows(std::shared_ptr<AISummaryFlows> flows);

}  // namespace pelk
