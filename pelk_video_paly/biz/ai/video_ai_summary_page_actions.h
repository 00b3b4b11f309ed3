#pragma once

#include <optional>

#include "pelk_video_paly/biz/ai/video_ai_summary_page_state.h"

namespace pelk {

// The one change of the AI summary slice. Absent values keep the slice's; with `clean`
// the results of the previous video go too, which a plain update cannot express.
struct AISummaryUpdateAction {
    std::optional<AISummaryPageStatus> pageStatus;
    std::optional<AIPageErr> pageErr;
    std::optional<VMFullText> vmFullText;
    std::optional<VMFullTextAbstract> vmFullTextAbstract;
    std::optional<VMSectionSummary> vmSectionSummary;
    std::optional<bool> forceShowEntry;
    std::optional<bool> isGrant;
    std::optional<toolkit::Json> manuscript;
    bool clean = false;
    static VideoAISummaryPageState handler(const VideoAISummaryPageState& state,
                                           const AISummaryUpdateAction& action);
};

}  // namespace pelk
