#pragma once

namespace vell {

class VideoPlayerController;

// The kit's play/pause tap: tells the observers which way it goes ("onPanelClick" with
// "play" or "pause"), then plays or pauses.
void togglePlayPause(VideoPlayerController* player, bool isPlaying);

}  // namespace vell
