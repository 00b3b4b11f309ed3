#pragma once

#include <string>

#include "pelk_video_paly/store/audio_state.h"

namespace vell {
class ZentaPlayerController;
}

namespace pelk {

struct AppState;

// What every view of the audio window is rebuilt from: the audio slice, the current
// file's name and whether the player counts as playing.
struct AudioVM {
    AudioState audio;
    std::string fileName;
    bool playing = false;

    static AudioVM of(const AppState& state, const vell::ZentaPlayerController* player);
};

// Playing and paused are the store's word; for the states between them the player's
// own flag decides, and without a player nothing plays.
bool isAudioPlaying(PlayState state, const vell::ZentaPlayerController* player);

}  // namespace pelk
