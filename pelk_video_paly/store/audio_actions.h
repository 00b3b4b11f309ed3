#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pelk_video_paly/store/audio_state.h"

namespace pelk {

// An absent value keeps the slice's field.

struct UpdateAudioStateAction {
    std::optional<double> speed;
    std::optional<PlayState> playState;
    static AudioState handler(const AudioState& s, const UpdateAudioStateAction& a);
};

struct UpdateAudioTimeAction {
    std::optional<std::int64_t> duration;
    std::optional<std::int64_t> playPos;
    std::optional<std::int64_t> curPos;
    static AudioState handler(const AudioState& s, const UpdateAudioTimeAction& a);
};

struct UpdateAudioListAction {
    std::optional<std::vector<AudioRequestDataList>> playList;
    static AudioState handler(const AudioState& s, const UpdateAudioListAction& a);
};

// The ends are judged against the play list already in the state, so the list must
// be stored before the index is set.
struct UpdateCurAudioIndexAction {
    int idx = 0;
    static AudioState handler(const AudioState& s, const UpdateCurAudioIndexAction& a);
};

struct UpdateAudioPlayerInfoAction {
    std::optional<std::string> playerId;
    std::optional<bool> requestPlaylist;
    std::optional<std::string> audioMode;
    static AudioState handler(const AudioState& s, const UpdateAudioPlayerInfoAction& a);
};

}  // namespace pelk
