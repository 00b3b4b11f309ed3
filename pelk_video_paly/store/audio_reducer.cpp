/*
 * Routes an action to the handler of the matching audio action type. The combined reducer is a
 * function-local static, built on the first call and reused afterwards.
 */
#include "pelk_video_paly/store/audio_reducer.h"

#include "pelk_video_paly/store/audio_actions.h"
#include "toolkit/store/reducer.h"

namespace pelk {

AudioState audioReducer(const AudioState& state, const toolkit::ActionRef& action) {
    static const auto reducer =
        toolkit::typedReducers<AudioState, UpdateAudioStateAction, UpdateAudioTimeAction,
                               UpdateAudioListAction, UpdateCurAudioIndexAction,
                               UpdateAudioPlayerInfoAction>();
    return reducer(state, action);
}

}  // namespace pelk
