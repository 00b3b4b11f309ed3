/*
 * Exercises the simulated video engine through the method and event channels, with the fake clock
 * in place of real playback. A test creates a player, moves the clock by hand and compares
 * positions, events and drawn frames with exact values. The texture tests read the shared
 * TextureRegistry under the id that create returns, so one id names both the player and its
 * texture.
 */
#include "plugins/sim_engine/sim_engine.h"

#include <gtest/gtest.h>

#include "tests/support/test_env.h"
#include "tests/support/wait_for.h"
#include "toolkit/channels/event_channel.h"
#include "toolkit/core/errors.h"
#include "toolkit/texture/texture_registry.h"

using plugins::SimEngine;
using toolkit::Json;

namespace {

// Drives the engine over its channels, as the kit does.
class SimEngineTest : public ::testing::Test {
protected:
    Json call(const std::string& method, Json args) {
        return testenv::waitFor(channel.invokeMethod(method, std::move(args)));
    }
    std::int64_t create(const std::string& uri) {
        const auto id = call("create", Json{{"uri", uri}, {"option", {{"rw.instance.cache_key", "k"}}}})
                            .at("textureId")
                            .get<std::int64_t>();
        // The channel's name contains the id, so listening can start only after create has
        // answered. Nothing is missed, as "initialized" comes only once the clock moves.
        videoSub = toolkit::EventChannel("flutter.io/videoPlayer/videoEvents" + std::to_string(id))
                       .listen([this](const Json& e) { events.push_back(e.value("event", "?")); });
        extendSub = toolkit::EventChannel("flutter.io/videoPlayer/extendEvents" + std::to_string(id))
                        .listen([this](const Json& e) { extendEvents.push_back(e); });
        toolkit::drainPosted();
        return id;
    }

    SimEngine engine;
    toolkit::MethodChannel channel{"flutter.io/vellVideoPlayer"};
    std::vector<std::string> events;
    std::vector<Json> extendEvents;
    // Declared after the lists that the listeners write to, so both subscriptions are destroyed
    // before them.
    toolkit::Subscription videoSub;
    toolkit::Subscription extendSub;
};

}  // namespace

TEST_F(SimEngineTest, PositionFollowsVirtualTimeAtTheSetSpeedUntilTheEnd) {
    engine.setMedia({.durationMs = 10000});
    const auto id = create("https://h/v.mp4");
    testenv::clock().advance(100);
    EXPECT_EQ(events, (std::vector<std::string>{"initialized", "onHDRStatus"}));
    call("play", Json{{"textureId", id}});
    testenv::clock().advance(1000);
    EXPECT_EQ(call("position", Json{{"textureId", id}}), 1000);
    call("setOption", Json{{"textureId", id}, {"key", "rw.instance.set_playback_speed"}, {"value", "2.0"}});
    testenv::clock().advance(1000);
    // 1000 ms at normal speed plus 1000 ms at double speed: 1000 + 2000 = 3000. The new speed
    // applies from the moment it is set, not to time already played.
    EXPECT_EQ(engine.positionMs(id), 3000);
    call("pause", Json{{"textureId", id}});
    testenv::clock().advance(5000);
    EXPECT_EQ(engine.positionMs(id), 3000);
    call("play", Json{{"textureId", id}});
    // 3000 + 3500 * 2 = 10000, exactly the length of the media.
    testenv::clock().advance(3500);  // 7000 ms of media at twice the speed
    EXPECT_EQ(engine.positionMs(id), 10000);
    EXPECT_EQ(events.back(), "completed");
    // The second play resumes the same playback and must not announce a first frame again.
    EXPECT_EQ(std::count(events.begin(), events.end(), "firstFrame"), 1);
    call("dispose", Json{{"textureId", id}});
    toolkit::drainPosted();
    ASSERT_EQ(extendEvents.size(), 2u);
    EXPECT_EQ(extendEvents[0]["event"], "onStat");
    // Counts media played, 1000 + 2000 + 7000, and not the 5500 ms of clock time spent playing.
    EXPECT_EQ(extendEvents[0]["play_time"], 10000);
    EXPECT_EQ(extendEvents[1]["event"], "onDestroy");
}

TEST_F(SimEngineTest, KeepsWhatItWasSentAndDecodesFileUrls) {
    // The escapes stand for UTF-8 bytes and are decoded once: %251 becomes %1 and is not decoded
    // again.
    const auto id = create("file:///media/my%20clip%20%E8%A7%86%E9%A2%91%23%251.mp4");
    call("setGlobalOption", Json{{"key", "g"}, {"value", "1"}});
    call("setOption", Json{{"textureId", id}, {"key", "a"}, {"value", "b"}});
    EXPECT_EQ(engine.globalOptions().at("g"), "1");
    EXPECT_EQ(engine.player(id)->options.at("a"), "b");
    // An option given to create stays in place when setOption adds another.
    EXPECT_EQ(engine.player(id)->options.at("rw.instance.cache_key"), "k");
    EXPECT_EQ(engine.player(id)->localPath, "/media/my clip 视频#%1.mp4");
    testenv::clock().advance(100);
}

TEST_F(SimEngineTest, ScriptedFailuresDelaysAndUnknownPlayers) {
    // The scripted failure is used up by one call: the create right after it succeeds.
    engine.failCall("create", "noMemory");
    EXPECT_THROW(call("create", Json{{"uri", "x"}}), toolkit::PlatformException);
    const auto id = create("https://h/v.mp4");
    engine.delayCall("getMetaData", 500);
    // Observed rather than passed to call(), which would wait for the answer; here the test has to
    // see it still open after 499 ms and done at 500.
    auto pending = probe::observe(channel.invokeMethod("getMetaData", Json{{"textureId", id}}));
    testenv::clock().advance(499);
    EXPECT_FALSE(pending->done);
    testenv::clock().advance(1);
    EXPECT_TRUE(pending->succeeded());
    // An id that was never created and a null id are both answered with an error.
    EXPECT_THROW(call("play", Json{{"textureId", 999}}), toolkit::PlatformException);
    EXPECT_THROW(call("play", Json{{"textureId", nullptr}}), toolkit::PlatformException);
}

TEST_F(SimEngineTest, PlayersDrawIntoRegisteredTexturesFromTheFirstFrameUntilDisposed) {
    auto& textures = toolkit::TextureRegistry::instance();
    engine.setMedia({.durationMs = 10000});
    const auto id = create("https://h/v.mp4");
    EXPECT_TRUE(textures.isRegistered(id));
    testenv::clock().advance(100);
    EXPECT_TRUE(textures.latestFrame(id).isNull());  // nothing is shown before the first frame

    int wakes = 0;
    const auto frames = textures.onFrameAvailable(id, [&] { ++wakes; });
    call("play", Json{{"textureId", id}});
    toolkit::drainPosted();
    // Play alone draws the frame for position 0, without the clock moving.
    EXPECT_EQ(wakes, 1);
    EXPECT_EQ(textures.latestFrame(id).pixelColor(0, 0), SimEngine::frameColourAt(0));

    testenv::clock().advance(1300);
    call("position", Json{{"textureId", id}});
    call("position", Json{{"textureId", id}});  // the same position draws nothing new
    toolkit::drainPosted();
    // The first frame and the one for 1300 ms. Moving the clock drew no frames in between; asking
    // for the position did.
    EXPECT_EQ(textures.frameCount(id), 2u);
    EXPECT_EQ(textures.latestFrame(id).pixelColor(0, 0), SimEngine::frameColourAt(1300));
    // If the two colours were equal, the comparisons above could not tell an old frame from a new
    // one.
    EXPECT_NE(SimEngine::frameColourAt(1300), SimEngine::frameColourAt(0));

    call("seekTo", Json{{"textureId", id}, {"location", 9000}});
    toolkit::drainPosted();
    // A seek draws at once; no position call is needed.
    EXPECT_EQ(textures.latestFrame(id).pixelColor(0, 0), SimEngine::frameColourAt(9000));

    call("dispose", Json{{"textureId", id}});
    // Checked before the queue is drained: the texture is gone by the time dispose has answered.
    EXPECT_FALSE(textures.isRegistered(id));
    toolkit::drainPosted();
}

TEST(SimEngineTextures, AnEngineShutDownReleasesTheTexturesOfItsLivePlayers) {
    std::int64_t id = 0;
    {
        // The inner scope ends the engine without a dispose call, so its destruction alone must
        // release the texture.
        SimEngine engine;
        toolkit::MethodChannel channel{"flutter.io/vellVideoPlayer"};
        id = testenv::waitFor(channel.invokeMethod("create", Json{{"uri", "https://h/v.mp4"}}))
                 .at("textureId")
                 .get<std::int64_t>();
        EXPECT_TRUE(toolkit::TextureRegistry::instance().isRegistered(id));
    }
    EXPECT_FALSE(toolkit::TextureRegistry::instance().isRegistered(id));
}
