#include <gtest/gtest.h>

#include "pelk_video_paly/bridge/bridge.h"
#include "pelk_video_paly/store/effects/kestel_controller.h"
#include "pelk_video_paly/store/effects/video_manager.h"
#include "tests/pelk_video_paly/store/effects/video_manager_env.h"
#include "tests/support/test_env.h"
#include "toolkit/core/singletons.h"

using pelk::videoManager;

namespace {

// The window closes while the load waits for the shell's second cookie answer: the
// exit drops the manager and the bridge, and the failed wait must not carry the gone
// manager on into creating an engine player.
TEST(VideoManagerLifetime, AnExitWhileTheLoadWaitsForTheShellCreatesNoPlayer) {
    testenv::VideoManagerEnv env;
    env.answeredCookieRequests = 1;
    env.launch(testenv::VideoManagerEnv::cloudArgs("drive_v4"));
    auto start = probe::observe(videoManager().createPlayer());
    env.runUntil([&] { return env.shell.requests("sys.cookies").size() >= 2; });
    ASSERT_EQ(env.shell.requests("sys.cookies").size(), 2u);
    ASSERT_FALSE(start->done);

    toolkit::Singletons::dropAtExit();
    env.settleEngine();
    EXPECT_TRUE(env.engine.callsOf("create").empty()) << "a gone manager went on to create a player";
    // A bridge again for the shell's late answers, which then find nobody waiting.
    (void)pelk::bridge();
}

}  // namespace

namespace {

// The shell switches while the first creation still waits for the engine: the window
// ends with one live engine player, the switch's.
TEST(VideoManagerLifetime, ASwitchDuringTheFirstCreationLeavesOneLiveEnginePlayer) {
    testenv::VideoManagerEnv env;
    // Longer than any request's time-out: moving the clock to the next wait leaves it pending.
    env.engine.delayCall("init", 600'000);
    env.launch(testenv::VideoManagerEnv::cloudArgs("drive_v4"));
    auto first = probe::observe(videoManager().createPlayer());
    env.runUntil([&] { return !env.engine.callsOf("init").empty(); });
    // Normally the switch below comes while the first creation waits; on a slow machine the
    // clock may have let it finish first. Either way one live player must be left.

    env.run(videoManager().switchVideo("drive_v1", "第一集 海边.mp4"));
    env.runUntil([&] { return first->done && env.engine.livePlayers() > 0; });
    env.settleEngine();

    EXPECT_EQ(env.engine.livePlayers(), 1u);
    ASSERT_TRUE(videoManager().vellPlayer());
    EXPECT_TRUE(videoManager().playerCreated());
    const auto id = env.engine.lastTextureId();
    ASSERT_TRUE(id);
    EXPECT_FALSE(env.engine.player(*id)->disposed);
}

}  // namespace
