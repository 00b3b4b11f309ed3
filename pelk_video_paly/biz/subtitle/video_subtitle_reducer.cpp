/*
 * Passes an action to the handler of its type through one combined reducer.
 */
#include "pelk_video_paly/biz/subtitle/video_subtitle_reducer.h"

#include "pelk_video_paly/biz/subtitle/video_subtitle_actions.h"
#include "toolkit/store/reducer.h"

namespace pelk {

VideoSubtitleState videoSubtitleReducer(const VideoSubtitleState& state, const toolkit::ActionRef& action) {
    // Built on the first call and reused afterwards. A new action type must be added to this list,
    // or its handler is not reached.
    static const auto reducer =
        toolkit::typedReducers<VideoSubtitleState, UpdateInlineSubtitleInfoAction,
                               UpdateExtenalSubtitleInfoAction, UpdateSubtitleSelectAction,
                               UpdateSubtitleSettingAction, UpdateAiSubtitleDataAction,
                               ResetSubtitleDataAction>();
    return reducer(state, action);
}

}  // namespace pelk
