/*
 * Routes store actions for the AI summary slice to the handler of AISummaryUpdateAction.
 */
#include "pelk_video_paly/biz/ai/video_ai_summary_page_reducer.h"

#include "pelk_video_paly/biz/ai/video_ai_summary_page_actions.h"
#include "toolkit/store/reducer.h"

namespace pelk {

VideoAISummaryPageState aiReducer(const VideoAISummaryPageState& state, const toolkit::ActionRef& action) {
    // Built once at the first call and reused for every later action.
    static const auto reducer = toolkit::typedReducers<VideoAISummaryPageState, AISummaryUpdateAction>();
    return reducer(state, action);
}

}  // namespace pelk
