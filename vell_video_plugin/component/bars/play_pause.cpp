/*
 * Turns the playing state the caller passes into its opposite: true sends "pause" and starts
 * pausing without waiting for the result; a null player is ignored.
 */
#include "vell_video_plugin/component/bars/play_pause.h"

#include "toolkit/async/task.h"
#include "vell_video_plugin/core/video_player_controller.h"

namespace vell {

void togglePlayPause(VideoPlayerController* player, bool isPlaying) {
    if (!player) return;
    player->sendEvent({"onPanelClick", EventData::fromJson({{"result", isPlaying ? "pause" : "play"}})});
    toolkit::detach(isPlaying ? player->pause() : player->play());
}

}  // namespace vell
