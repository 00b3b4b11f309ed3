#pragma once

#include <string>
#include <vector>

#include "pelk_video_paly/biz/episode/cloud_episode_file_info.h"

namespace pelk {

// The folder episode list of the application store.
struct EpisodeListState {
    std::string fid;
    std::vector<CloudEpisodeFileInfo> list;
    bool enableAutoPlay = true;

    static EpisodeListState initialState() { return {}; }

    bool operator==(const EpisodeListState&) const = default;
};

}  // namespace pelk
