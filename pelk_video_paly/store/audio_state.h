#pragma once

#include <cstdint>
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

    bool operator==(const AudioState&) const = default;
};

}  // namespace pelk
