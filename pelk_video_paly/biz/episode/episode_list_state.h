#pragma once

#include <optional>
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

    struct Changes {
        std::optional<std::string> fid;
        std::optional<std::vector<CloudEpisodeFileInfo>> list;
        std::optional<bool> enableAutoPlay;
    };
    // An absent value keeps the current one.
    EpisodeListState copyWith(const Changes& c) const;

    bool operator==(const EpisodeListState&) const = default;
};

}  // namespace pelk
