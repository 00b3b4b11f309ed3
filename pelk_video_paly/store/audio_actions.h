#pragma once

#include <optional>
#include <string>
#include <vector>

#include "pelk_video_paly/store/audio_state.h"
#include "toolkit/store/reducer.h"

namespace pelk {

struct UpdateAudioStateAction {
    std::optional<double> speed;
    std::optional<PlayState> playState;
    static AudioState handler(const AudioState& s, const UpdateAudioStateAction& a) {
        return s.copyWith({.speed = a.speed, .playState = a.playState});
    }
};

struct UpdateAudioTimeAction {
    std::optional<std::int64_t> duration;
    std::optional<std::int64_t> playPos;
    std::optional<std::int64_t> curPos;
    static AudioState handler(const AudioState& s, const UpdateAudioTimeAction& a) {
        return s.copyWith({.playPos = a.playPos, .duration = a.duration, .curPos = a.curPos});
    }
};

struct UpdateAudioListAction {
    std::optional<std::vector<AudioRequestDataList>> playList;
    static AudioState handler(const AudioState& s, const UpdateAudioListAction& a) {
        return s.copyWith({.playList = a.playList});
    }
};

// The ends are judged against the play list already in the state, so the list must
// be stored before the index is set.
struct UpdateCurAudioIndexAction {
    int idx = 0;
    static AudioState handler(const AudioState& s, const UpdateCurAudioIndexAction& a) {
        const auto length = static_cast<int>(s.playList.size());
        return s.copyWith({.idx = a.idx, .isNext = a.idx + 1 >= length, .isPrev = a.idx == 0});
    }
};

struct UpdateAudioPlayerInfoAction {
    std::optional<std::string> playerId;
    std::optional<bool> requestPlaylist;
    std::optional<std::string> audioMode;
    static AudioState handler(const AudioState& s, const UpdateAudioPlayerInfoAction& a) {
        return s.copyWith(
            {.playerId = a.playerId, .requestPlaylist = a.requestPlaylist, .audioMode = a.audioMode});
    }
};

AudioState audioReducer(const AudioState& state, const toolkit::ActionRef& action);

}  // namespace pelk
