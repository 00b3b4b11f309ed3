#pragma once

#include <optional>
#include <string>
#include <vector>

#include "pelk_video_paly/model/audio_request_data_list.h"

namespace pelk {

enum class PlayState { init, buffering, playing, pause, stop, prepared, bufferingEnd };

// The audio window's player, play list and progress.
struct AudioState {
    std::string playerId;
    bool requestPlaylist = true;
    std::string audioMode = "normal";
    std::int64_t playPos = 0;
    std::int64_t duration = 0;
    std::int64_t curPos = 0;
    int idx = 0;
    // True when the current item is the last one: there is no next item.
    bool isNext = false;
    // True when the current item is the first one: there is no previous item.
    bool isPrev = false;
    double speed = 1.0;
    PlayState playState = PlayState::init;
    std::vector<AudioRequestDataList> playList;

    static AudioState initialState() { return {}; }

    struct Changes {
        std::optional<std::string> playerId;
        std::optional<bool> requestPlaylist;
        std::optional<std::string> audioMode;
        std::optional<std::int64_t> playPos;
        std::optional<std::int64_t> duration;
        std::optional<std::int64_t> curPos;
        std::optional<int> idx;
        std::optional<bool> isNext;
        std::optional<bool> isPrev;
        std::optional<double> speed;
        std::optional<PlayState> playState;
        std::optional<std::vector<AudioRequestDataList>> playList;
    };
    AudioState copyWith(const Changes& c) const;

    bool operator==(const AudioState&) const = default;
};

}  // namespace pelk
