/*
 * Checks the messages that VideoPlayerPlatform exchanges with the engine, using a simulated engine
 * on the other end. Method calls are recorded there, so a test awaits the reply and then inspects
 * the arguments that arrived. Events take the opposite way, over channels whose names end in the
 * texture id, and reach the subscriber either decoded or as an error. A player has to be created
 * first, since its reply supplies the texture id that the later calls carry.
 */
#include "vell_video_plugin/api/video_player_platform.h"

#include <gtest/gtest.h>

#include "plugins/sim_engine/sim_engine.h"
#include "tests/support/test_env.h"
#include "tests/support/wait_for.h"
#include "toolkit/channels/event_channel.h"
#include "toolkit/core/errors.h"

using namespace vell;
using toolkit::Json;

namespace {

class VideoPlayerPlatformTest : public ::testing::Test {
protected:
    std::int64_t createPlayer(DataSource source = {DataSourceType::network, "https://h/v.mp4"}) {
        const auto reply = testenv::waitFor(api.create(std::move(source)));
        return reply.at("textureId").get<std::int64_t>();
    }
    // Needs at least one recorded call of that method, because back() on an empty list is
    // undefined. It returns the arguments of the latest call, so earlier calls in the same test do
    // not disturb it.
    Json lastArgs(const std::string& method) const { return engine.callsOf(method).back().arguments; }

    plugins::SimEngine engine;
    VideoPlayerPlatform& api = VideoPlayerPlatform::instance();
};

}  // namespace

TEST_F(VideoPlayerPlatformTest, CreateSendsTheKeysOfTheSourceKind) {
    DataSource network{DataSourceType::network, "https://h/v.mp4"};
    network.headers = StringMap{{"Referer", "r"}};
    network.option = {{"rw.instance.cache_key", "k"}};
    createPlayer(network);
    // The whole object is compared, so a key added to the create message, or one left out, fails
    // here. An unset format hint is still sent for a network source, as null.
    EXPECT_EQ(lastArgs("create"), (Json{{"uri", "https://h/v.mp4"},
                                        {"formatHint", nullptr},
                                        {"headers", {{"Referer", "r"}}},
                                        {"mute", false},
                                        {"isSystemPlayer", false},
                                        {"multiPlayer", false},
                                        {"option", {{"rw.instance.cache_key", "k"}}}}));

    createPlayer({DataSourceType::file, "file:///v.mp4"});
    const auto file = lastArgs("create");
    // A file source leaves formatHint out entirely, whereas unset headers go as null and unset
    // options as an empty object.
    EXPECT_FALSE(file.contains("formatHint"));
    EXPECT_EQ(file["headers"], nullptr);
    EXPECT_EQ(file["option"], Json::object());

    DataSource asset{DataSourceType::asset};
    asset.asset = "clip.mp4";
    createPlayer(asset);
    EXPECT_EQ(lastArgs("create")["asset"], "clip.mp4");
    // An asset source is identified by "asset" alone, and "uri" must not be present.
    EXPECT_FALSE(lastArgs("create").contains("uri"));
}

TEST_F(VideoPlayerPlatformTest, PerPlayerCallsCarryTheTextureIdAndFixedValues) {
    const auto id = createPlayer();
    // 2.9999 s is 2999.9 ms, and the fraction is cut off instead of being rounded up to 3000.
    testenv::waitFor(api.seekTo(id, seconds(2.9999)));
    EXPECT_EQ(lastArgs("seekTo"), (Json{{"location", 2999}, {"textureId", id}}));
    testenv::waitFor(api.setLooping(id, true));
    // The message holds false although true was passed: this is one of the fixed values in the
    // test's name.
    EXPECT_EQ(lastArgs("setLooping")["looping"], false);
    // Without a rate the normal speed 1.0 is sent, so the engine never sees a null here.
    testenv::waitFor(api.setSpeedRate(id, std::nullopt));
    EXPECT_EQ(lastArgs("setSpeedRate")["speed"], 1.0);
    testenv::waitFor(api.setOption(id, "k", "v"));
    EXPECT_EQ(testenv::waitFor(api.getOption(id, "k")), "v");
    EXPECT_EQ(lastArgs("getOption")["param"], "");
    EXPECT_EQ(testenv::waitFor(api.getMetaData(id)), R"({"format":"sim"})");
    testenv::waitFor(api.setGlobalOption("g", "1"));
    // A global option belongs to the engine and not to one player, hence no texture id.
    EXPECT_FALSE(lastArgs("setGlobalOption").contains("textureId"));
    EXPECT_EQ(engine.globalOptions().at("g"), "1");
}

TEST_F(VideoPlayerPlatformTest, PositionIsZeroWithoutATextureAndMillisecondsOtherwise) {
    // Without a texture the answer is given locally, which the empty call list on the next line
    // confirms.
    EXPECT_EQ(testenv::waitFor(api.getPosition(std::nullopt)), Duration(0));
    EXPECT_TRUE(engine.callsOf("position").empty());
    const auto id = createPlayer();
    testenv::waitFor(api.seekTo(id, milliseconds(1500)));
    EXPECT_EQ(testenv::waitFor(api.getPosition(id)), milliseconds(1500));
}

TEST_F(VideoPlayerPlatformTest, DesktopOrientationSendsNothingButTheSystemBarIsSent) {
    // Both orientation calls still complete, portrait with no value and landscape with false, so a
    // caller that waits for them is not left hanging.
    EXPECT_EQ(testenv::waitFor(api.setOrientationPortrait(1)), std::nullopt);
    EXPECT_FALSE(testenv::waitFor(api.setOrientationLandscape(1)));
    testenv::waitFor(api.setSystemBar(true));
    EXPECT_TRUE(engine.callsOf("setOrientationPortrait").empty());
    EXPECT_TRUE(engine.callsOf("setOrientationLandscape").empty());
    EXPECT_EQ(engine.callsOf("setSystemBar").size(), 1u);
}

TEST_F(VideoPlayerPlatformTest, EngineFailuresReachTheCaller) {
    const auto id = createPlayer();
    engine.failCall("play", "busy");
    try {
        testenv::waitFor(api.play(id));
        // Without this the test would pass silently if play() did not throw.
        FAIL() << "play should fail";
    } catch (const toolkit::PlatformException& e) {
        EXPECT_EQ(e.code(), "busy");
    }
    testenv::waitFor(api.play(id));  // only the scripted call failed
    testenv::waitFor(api.dispose(id));
}

TEST(VideoPlayerPlatformChannels, TextureTwelveListensOnItsOwnTwoChannelsOnly) {
    std::vector<std::string> listened;
    // Handlers are also set for texture 1, whose channel names are prefixes of those for texture
    // 12, so a mix-up of ids would show in the list.
    for (const std::string name :
         {"flutter.io/videoPlayer/videoEvents12", "flutter.io/videoPlayer/extendEvents12",
          "flutter.io/videoPlayer/videoEvents1", "flutter.io/videoPlayer/extendEvents1"})
        toolkit::EventChannel(name).setStreamHandler(
            {[&listened, name](const Json&, toolkit::EventSink) { listened.push_back(name); }, {}});
    auto& api = VideoPlayerPlatform::instance();
    auto a = api.videoEventsFor(12, {}, {});
    auto b = api.extendEventsFor(12, {});
    toolkit::drainPosted();
    EXPECT_EQ(listened, (std::vector<std::string>{"flutter.io/videoPlayer/videoEvents12",
                                                  "flutter.io/videoPlayer/extendEvents12"}));
    EXPECT_EQ(textureIdText(std::nullopt), "null");
}

TEST_F(VideoPlayerPlatformTest, MalformedEventsArriveOnTheErrorPath) {
    const auto id = createPlayer();
    std::vector<VideoEventType> events;
    std::vector<std::string> errors;
    auto sub = api.videoEventsFor(
        id, [&](const VideoEvent& e) { events.push_back(e.eventType); },
        [&](std::exception_ptr e) {
            // The error arrives as an exception_ptr, and rethrowing it is the way to reach its
            // text.
            try {
                std::rethrow_exception(e);
            } catch (const std::exception& ex) {
                errors.push_back(ex.what());
            }
        });
    toolkit::drainPosted();
    engine.sendEvent(id, Json("not a map"));
    // Malformed because an initialized event must have a duration.
    engine.sendEvent(id, Json{{"event", "initialized"}});
    engine.sendError(id, "decoder", "broken stream");
    engine.sendEvent(id, Json{{"event", "onStart"}});
    toolkit::drainPosted();
    // The start event was sent after three failures and still arrives, so an error does not end
    // the subscription.
    EXPECT_EQ(events, std::vector<VideoEventType>{VideoEventType::onStart});
    // Two errors come from decoding and the third is the one the engine sent itself, which keeps
    // its message.
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[2].find("broken stream"), std::string::npos);
    testenv::clock().advance(100);  // the engine's own "initialized"
    EXPECT_EQ(events, (std::vector<VideoEventType>{VideoEventType::onStart, VideoEventType::initialized,
                                                   VideoEventType::onHDRStatus}));
}
