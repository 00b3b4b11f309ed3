/*
 * Declares the function that turns an episode list slice and an action into the next slice.
 */
#pragma once

#include "pelk_video_paly/biz/episode/episode_list_state.h"
#include "toolkit/store/action.h"

namespace pelk {

EpisodeListState episodeListReducer(const EpisodeListState& state, const toolkit::ActionRef& action);

}  // namespace pelk
