/*
 * Declares the function that computes the next video slice from an action.
 */
#pragma once

#include "pelk_video_paly/store/video_state.h"
#include "toolkit/store/action.h"

namespace pelk {

VideoState videoReducer(const VideoState& state, const toolkit::ActionRef& action);

}  // namespace pelk
