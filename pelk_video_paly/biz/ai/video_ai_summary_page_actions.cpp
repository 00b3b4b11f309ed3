#include "pelk_video_paly/biz/ai/video_ai_summary_page_actions.h"

#include "pelk_video_paly/utils/copy_with.h"

namespace pelk {

VideoAISummaryPageState AISummaryUpdateAction::handler(const VideoAISummaryPageState& state,
                                                       const AISummaryUpdateAction& action) {
    auto next = state;
    takeIfGiven(next.pageStatus, action.pageStatus);
    takeIfGiven(next.pageErr, action.pageErr);
    takeIfGiven(next.vmFullText, action.vmFullText);
    takeIfGiven(next.vmFullTextAbstract, action.vmFullTextAbstract);
    takeIfGiven(next.vmSectionSummary, action.vmSectionSummary);
    takeIfGiven(next.forceShowEntry, action.forceShowEntry);
    takeIfGiven(next.isGrant, action.isGrant);
    takeIfGiven(next.manuscript, action.manuscript);
    // The error and the agreement belong to the user rather than to the video, so they
    // survive a clean.
    if (action.clean) {
        next.vmFullText = action.vmFullText;
        next.vmFullTextAbstract = action.vmFullTextAbstract;
        next.vmSectionSummary = action.vmSectionSummary;
        next.manuscript.reset();
    }
    return next;
}

}  // namespace pelk
