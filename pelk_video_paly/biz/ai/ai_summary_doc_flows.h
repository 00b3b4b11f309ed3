#pragma once

#include "pelk_video_paly/biz/ai/ai_summary_flows.h"

namespace pelk {

// The summary tab's flows after a check: the results go through the result handling,
// and polling runs on the process's polling timer.
class AISummaryDocFlows : public AISummaryFlows {
public:
    [[nodiscard]] toolkit::Task<void> fetchResults(AppStore& store, std::vector<std::string> taskIds,
                                                   std::string fid, std::int64_t startMs) override;
    void startPolling(AppStore& store, std::string fid, std::int64_t startMs, bool isFirstPolling) override;
};

// Puts the summary tab's flows in place (at start-up).
void installAISummaryFlows();

}  // namespace pelk
