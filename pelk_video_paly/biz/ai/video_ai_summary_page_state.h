#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "pelk_video_paly/biz/ai/ai_page_err.h"
#include "pelk_video_paly/biz/ai/ai_summary_page_status.h"
#include "pelk_video_paly/biz/ai/ai_view_models.h"
#include "toolkit/json/json.h"

namespace pelk {

// The AI summary tab's slice of the application store.
struct VideoAISummaryPageState {
    AISummaryPageStatus pageStatus = AISummaryPageStatus::idle;
    std::optional<AIPageErr> pageErr;  // the page falls back to the default error
    std::optional<VMFullText> vmFullText;
    std::optional<VMFullTextAbstract> vmFullTextAbstract;
    std::optional<VMSectionSummary> vmSectionSummary;
    // Shows the tab entry even when the status alone would hide it.
    bool forceShowEntry = false;
    bool isGrant = false;  // the service agreement is accepted
    // The "manuscript" object of the last check reply, as received.
    std::optional<toolkit::Json> manuscript;

    static VideoAISummaryPageState initialState() { return {}; }

    // The abstract, chapters, mind map and transcript tasks, in the order polling walks
    // them; each may be absent.
    std::array<std::shared_ptr<const AITask>, 4> tasks() const;
    // Any result is held.
    bool hasResult() const;

    bool isFreeLimit() const;
    // The monthly allowances of the purchase guide; before any check reply the guide
    // shows the usual figures.
    std::int64_t svipCount() const;
    std::int64_t zvipCount() const;

    bool operator==(const VideoAISummaryPageState&) const = default;
};

}  // namespace pelk
