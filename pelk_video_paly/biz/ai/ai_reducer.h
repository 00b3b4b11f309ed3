#pragma once

#include "pelk_video_paly/biz/ai/video_ai_summary_page_state.h"
#include "toolkit/store/action.h"

namespace pelk {

// The one change of the AI summary slice. Absent values keep the slice's; with `clean`
// the results of the previous video go too, which a plain update cannot express.
struct AISummaryUpdateAction {
    VideoAISummaryPageState::Changes values;
    bool clean = false;
    static VideoAISummaryPageState handler(const VideoAISummaryPageState& state,
                                           const AISummaryUpdateAction& action);
};

VideoAISummaryPageState aiReducer(const VideoAISummaryPageState& state, const toolkit::ActionRef& action);

}  // namespace pelk
