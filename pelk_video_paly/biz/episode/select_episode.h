#pragma once

#include "pelk_video_paly/biz/episode/cloud_episode_file_info.h"
#include "pelk_video_paly/store/window_thunks.h"

namespace pelk {

// Switches the window to the episode; when that fails (its play information brought no
// address, or the switch threw) the video window says "获取播放地址失败". A switch that
// a newer one replaced says nothing.
AppThunk selectEpisode(CloudEpisodeFileInfo entry);

}  // namespace pelk
