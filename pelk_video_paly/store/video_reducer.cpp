/*
 * Routes store actions to the handlers of the video slice.
 */
#include "pelk_video_paly/store/video_reducer.h"

#include "pelk_video_paly/store/video_actions.h"
#include "toolkit/store/reducer.h"

namespace pelk {

VideoState videoReducer(const VideoState& state, const toolkit::ActionRef& action) {
    // Built once, on the first call. A new video action must be added to this type list as well,
    // otherwise its handler is not registered with this reducer.
    static const auto reducer =
        toolkit::typedReducers<VideoState, ToolbarShowAction, UpdatePlayDataAction, UpdateFullScreenAction,
                               UpdateSourceIndexAction, UpdateVideoLoadingStatusAction, UpdateFileInfoAction,
                               UpdateVideoStateAction, UpdateVideoPlayerInfoAction, UpdateHDRModeAction,
                               UpdateAudioTrackDataAction>();
    return reducer(state, action);
}

}  // namespace pelk
