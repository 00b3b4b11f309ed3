#include "pelk_video_paly/biz/ai/ai_reducer.h"

#include "toolkit/store/reducer.h"

namespace pelk {

VideoAISummaryPageState AISummaryUpdateAction::handler(const VideoAISummaryPageState& state,
                                                       const AISummaryUpdateAction& action) {
    auto next = state.copyWith(action.values);
    // The error and the agreement belong to the user rather than to the video, so they
    // survive a clean.
    if (action.clean) next.manuscript.reset();
    return next;
}

VideoAISummaryPageState aiReducer(const VideoAISummaryPageState& state, const toolkit::ActionRef& action) {
    static const auto reducer = toolkit::typedReducers<VideoAISummaryPageState, AISummaryUpdateAction>();
    return reducer(state, action);
}

}  // namespace pelk
