/*
 * Declares the function that turns the subtitle slice and an action into the next slice.
 */
#pragma once

#include "pelk_video_paly/biz/subtitle/video_subtitle_state.h"
#include "toolkit/store/action.h"

namespace pelk {

VideoSubtitleState videoSubtitleReducer(const VideoSubtitleState& state, const toolkit::ActionRef& action);

}  // namespace pelk
