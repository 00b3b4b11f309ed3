/*
 * Declares the audio slice's reducer, which appReducer() calls for each action.
 */
#pragma once

#include "pelk_video_paly/store/audio_state.h"
#include "toolkit/store/action.h"

namespace pelk {

AudioState audioReducer(const AudioState& state, const toolkit::ActionRef& action);

}  // namespace pelk
