#pragma once

#include <optional>
#include <string>
#include <vector>

#include "pelk_video_paly/biz/episode/episode_list_state.h"

namespace pelk {

// Replaces the episode list; without a fid the list stays attached to the current file.
struct EpisodeUpdateListAction {
    std::optional<std::string> fid;
    std::vector<CloudEpisodeFileInfo> list;
    static EpisodeListState reduce(const EpisodeListState& state, const EpisodeUpdateListAction& action);
};

// Allows the automatic play of the next episode again.
struct EpisodeEnableAutoPlayAction {
    static EpisodeListState reduce(const EpisodeListState& state, const EpisodeEnableAutoPlayAction& action);
};

}  // namespace pelk
