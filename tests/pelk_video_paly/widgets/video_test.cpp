/*
 * Runs the real playback hooks and video manager against a simulated engine, and follows one
 * window from its first showing until it has a player view.
 */
#include "pelk_video_paly/widgets/video_paly/video.h"

#include <gtest/gtest.h>

#include "pelk_video_paly/electron_channel.h"
#include "pelk_video_paly/store/effects/video_manager.h"
#include "pelk_video_paly/store/effects/video_playback_hooks.h"
#include "tests/pelk_video_paly/store/effects/video_manager_env.h"
#include "vell_video_plugin/component/player/zenta_player.h"
#include "vell_video_plugin/core/zenta_player_controller.h"

namespace {

// Shown once, the video window starts playback through the video manager and then
// shows the new player's picture.
TEST(VideoWindow, StartsPlaybackWhenShownAndShowsThePlayer) {
    testenv::VideoManagerEnv env;
    // Installed before the window is shown, because showing it is what starts playback.
    pelk::setPlaybackHooks(std::make_shared<pelk::VideoPlaybackHooks>());
    pelk::electronChannel().initArgs({"--env=daily", "--playerId=p1", "--type=cloud", "--subType=video",
                                      "--from=list", "--fid=drive_v4", "--uid=u1"});

    pelk::Video video;
    EXPECT_EQ(video.playerView(), nullptr);
    video.resize(640, 360);
    video.show();
    // Hiding and showing again before the player exists checks that only the first showing creates
    // one.
    video.hide();
    video.show();
    // The player appears asynchronously, so the environment runs until the view exists.
    env.runUntil([&] { return video.playerView() != nullptr; });

    ASSERT_NE(video.playerView(), nullptr);
    EXPECT_EQ(video.playerView()->controller(), pelk::videoManager().vellPlayer().get());
    EXPECT_EQ(env.engine.callsOf("create").size(), 1u) << "a second showing started a second player";
    pelk::setPlaybackHooks(nullptr);
}

}  // namespace
