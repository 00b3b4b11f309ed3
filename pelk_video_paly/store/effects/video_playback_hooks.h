#pragma once

#include "pelk_video_paly/store/effects/playback_hooks.h"

namespace pelk {

// The shell side's entry points into the video manager.
class VideoPlaybackHooks : public PlaybackHooks {
public:
    void launch(const toolkit::Json& launchArgs) override;
    [[nodiscard]] toolkit::Task<void> createPlayer() override;
    void enterPlayerFullScreen(bool keepMode) override;
    void exitPlayerFullScreen() override;
    bool isPlayerPrepared() override;
    void reportPlayProgress() override;
    void pausePlayer() override;
    [[nodiscard]] toolkit::Task<void> destroyPlayer() override;
    toolkit::Json statBizArgs() override;
};

// Puts the video manager behind the start-up's hooks, and the App's remote
// configuration and engine environment behind the playback effects.
void installVideoPlayback();

}  // namespace pelk
