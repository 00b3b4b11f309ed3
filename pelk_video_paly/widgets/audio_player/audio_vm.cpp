/*
 * Gathers the audio slice, the file name and the playing flag into one value, so views built from
 * the same AudioVM agree on whether audio plays.
 */
#include "pelk_video_paly/widgets/audio_player/audio_vm.h"

#include "pelk_video_paly/store/app_state.h"
#include "vell_video_plugin/core/zenta_player_controller.h"

namespace pelk {

AudioVM AudioVM::of(const AppState& state, const vell::ZentaPlayerController* player) {
    return {state.audio, state.video.fileName, isAudioPlaying(state.audio.playState, player)};
}

bool isAudioPlaying(PlayState state, const vell::ZentaPlayerController* player) {
    switch (state) {
        case PlayState::playing:
            return true;
        case PlayState::pause:
        case PlayState::stop:
            return false;
        default:
            // The pointer is tested first, so a null player gives false.
            return player && player->isPlaying();
    }
}

}  // namespace pelk
