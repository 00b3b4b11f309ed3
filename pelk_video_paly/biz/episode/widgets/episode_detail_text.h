#pragma once

#include <QString>

#include "pelk_video_paly/biz/episode/cloud_episode_file_info.h"

namespace pelk {

// "<duration>    <size>" of an episode, as its card and the auto-play alert show it.
QString episodeDetailText(const CloudEpisodeFileInfo& episode);

// The next episode the video manager announced, read as a folder entry (series
// entries carry the same keys); none without one.
std::optional<CloudEpisodeFileInfo> nextEpisodeOf(const std::optional<toolkit::Json>& announced);

}  // namespace pelk
