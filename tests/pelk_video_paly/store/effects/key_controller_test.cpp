/*
 * Sends shortcut keys over the event bus to a player running on the simulated engine, then checks
 * both the store and the engine.
 */
#include "pelk_video_paly/store/effects/key_controller.h"

#include <gtest/gtest.h>

#include "pelk_video_paly/biz/common/toast.h"
#include "pelk_video_paly/store/app_store.h"
#include "tests/pelk_video_paly/store/effects/playback_behaviour_env.h"

using toolkit::Json;

namespace {

void keyTap(const char* keyId) {
    // A full tap is a press followed by a release, both emitted under the key's id as the event
    // name.
    for (const auto type : {pelk::KeyEventType::keyDown, pelk::KeyEventType::keyUp})
        pelk::eventBus().emit(keyId, std::any(pelk::KeyBusEvent{.type = type}));
}

// Creating the player subscribes the shortcuts, which then act on the playing engine.
TEST(KeyControllerOnThePlayer, ShortcutsSeekAndChangeTheVolumeOfTheEnginePlayer) {
    testenv::PlaybackBehaviourEnv env;
    env.start(testenv::PlaybackBehaviourEnv::localSource());
    pelk::kestelController().seekTo(60);
    env.run(toolkit::delay(400));

    keyTap(pelk::key_ids::arrowRight);
    env.run(toolkit::delay(400));
    // The seek to 60 may be recorded too, so the last call counts: 60 s plus a 5 s step is 65000
    // ms.
    const auto seeks = env.engine.callsOf("seekTo");
    ASSERT_FALSE(seeks.empty());
    EXPECT_EQ(seeks.back().arguments["location"], 65000);

    const double volume = pelk::store().state().video.volume;
    keyTap(pelk::key_ids::arrowDown);
    env.run(toolkit::delay(pelk::Toast::kDefaultLifetimeMs));
    EXPECT_DOUBLE_EQ(pelk::store().state().video.volume, volume - 5);
    // The store counts volume in percent and the engine in fractions: 50 would become 45 and 0.45.
    EXPECT_DOUBLE_EQ(env.enginePlayer().volume, (volume - 5) / 100);
}

}  // namespace
