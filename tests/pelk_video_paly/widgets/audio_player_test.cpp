/*
 * Follows one audio window from its creation to its end and checks that each stage waits for the
 * one before. The user answer releases the cookie request, the cookie reply releases the engine's
 * player, and the test clock then carries the store from init to playing. Posted work is drained
 * between steps, so a check sees the finished effect of the previous answer.
 */
#include "pelk_video_paly/widgets/audio_player/audio_player.h"

#include <gtest/gtest.h>

#include <memory>

#include "pelk_video_paly/electron_channel.h"
#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/store/effects/kestel_controller.h"
#include "plugins/sim_engine/sim_engine.h"
#include "tests/pelk_video_paly/support/cloud_env.h"
#include "tests/pelk_video_paly/support/window_env.h"
#include "tests/support/test_env.h"
#include "tests/support/wait_for.h"
#include "vell_video_plugin/core/zenta_player_controller.h"

using toolkit::Json;

namespace {

std::vector<std::string> audioLaunch() {
    return {"action=audio", "audioMode=normal", "playerId=p9", "type=cloud",   "subType=audio", "from=list",
            "fid=album_c",  "width=400",        "height=300",  "screenW=1440", "screenH=900"};
}

// The audio window opened by the shell: the user, then the cookies, then the file.
TEST(AudioPlayerWindow, StartsThePlayerOnceTheShellHasAnsweredAndEndsItWithTheWindow) {
    plugins::SimEngine engine;
    testenv::WindowEnv env(audioLaunch(), toolkit::Platform::windows, false);
    pelk::electronChannel().initArgs(audioLaunch());
    // After the launch arguments, which choose the cloud's environment.
    testenv::CloudEnv cloud;
    cloud.installFixtures();
    toolkit::drainPosted();

    auto window = std::make_unique<pelk::AudioPlayer>();
    toolkit::drainPosted();
    EXPECT_TRUE(env.shell.requests("sys.cookies").empty());
    env.answerUserInfo();
    toolkit::drainPosted();
    // The cookie request is still unanswered here, so no player may exist yet.
    EXPECT_FALSE(engine.lastTextureId());
    const auto cookies = env.shell.requests("sys.cookies");
    ASSERT_EQ(cookies.size(), 1u);
    env.shell.reply(cookies[0]["id"].get<std::string>(), {{"str", "sid=1"}});

    testenv::detail::settleOnRealEvents([&] { return engine.lastTextureId().has_value(); }, 10000);
    // Stops the test if the wait ran out, since the optional is dereferenced below.
    ASSERT_TRUE(engine.lastTextureId());
    toolkit::drainPosted();
    testenv::clock().advance(100);
    toolkit::drainPosted();
    // Copied out because the player is looked up again after the window has gone.
    const auto texture = *engine.lastTextureId();
    // 18 is the length of "/media/album_c.m4a"; whatever follows the path in the address is left
    // out of the comparison.
    EXPECT_EQ(engine.player(texture)->uri.substr(0, cloud.server.baseUrl().size() + 18),
              cloud.server.baseUrl() + "/media/album_c.m4a");
    EXPECT_EQ(pelk::store().state().audio.idx, 2);
    // The manager follows the player from its start.
    EXPECT_EQ(pelk::store().state().audio.playState, pelk::PlayState::init);
    testenv::clock().advance(600);
    EXPECT_EQ(pelk::store().state().audio.playState, pelk::PlayState::playing);

    window.reset();
    toolkit::drainPosted();
    testenv::clock().advance(1000);
    EXPECT_TRUE(engine.player(texture)->disposed);
}

}  // namespace
