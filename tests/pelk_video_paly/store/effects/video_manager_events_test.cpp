/*
 * Drives the video manager against a simulated engine and checks what comes out on three sides:
 * calls the engine recorded, lines the observer logged and messages the shell received. Most tests
 * start a local source, emit an engine event by name on the event bus and compare the outcome. The
 * speed cases split the start into launch and create, because the saved setting and the store's
 * speed have to be in place between the two. Where only a later event matters, the observer's log
 * is cleared after the start.
 */
#include <gtest/gtest.h>

#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/store/video_actions.h"
#include "pelk_video_paly/utils/window_event_observer.h"
#include "pelk_video_paly/utils/window_service.h"
#include "tests/pelk_video_paly/store/effects/playback_behaviour_env.h"

using pelk::eventBus;
using pelk::videoManager;
using toolkit::Json;

namespace {

std::size_t countEngineCalls(const plugins::SimEngine& engine, const std::string& method) {
    return engine.callsOf(method).size();
}

// Keeps every speed in the order it was sent, so a case can tell a restored speed from one that
// was never sent, or sent twice.
std::vector<std::string> speedOptionsSet(const plugins::SimEngine& engine) {
    std::vector<std::string> out;
    for (const auto& call : engine.callsOf("setOption"))
        if (call.arguments.value("key", "") == "rw.instance.set_playback_speed")
            out.push_back(call.arguments.value("value", ""));
    return out;
}

class InitResizeCount : public pelk::WindowEventObserver {
public:
    int count = 0;
    void onWindowResized(bool, QSize) override { ++count; }
};

class VideoManagerEvents : public ::testing::Test {
protected:
    testenv::PlaybackBehaviourEnv env;
};

// One start at a given store speed and the full sequence of speeds the engine must be sent, not
// just the last.
struct InitSpeedCase {
    double speed;
    // The player starts at normal speed by itself.
    std::vector<std::string> speedOptionsSet;
};

class InitialisationAtSpeed : public ::testing::TestWithParam<InitSpeedCase> {
protected:
    testenv::PlaybackBehaviourEnv env;
};

// The source's first moments set the engine up as the user left it: the saved
// volume, a speed other than normal, sound on, and the window fitted to the video.
TEST_P(InitialisationAtSpeed, RestoresVolumeAndSpeedUnmutesAndFitsTheWindow) {
    env.launch(testenv::PlaybackBehaviourEnv::localSource());
    // The setting is reached through a coroutine, so the change runs as a task that finishes
    // before the player is created; creation then finds 70.
    env.run([]() -> toolkit::Task<void> {
        auto setting = co_await videoManager().settingManager->setting();
        setting->volume = 70;
    }());
    // Dispatched after the launch but before the creation, so the speed is already in the store
    // when the source initialises.
    pelk::store().dispatch(pelk::UpdateVideoStateAction{.speed = GetParam().speed});
    InitResizeCount resized;
    // Registered by address only around the creation: the count covers no other resize, and the
    // local observer is gone from the service before it goes out of scope.
    pelk::windowService().addObserver(&resized);
    env.create();
    pelk::windowService().removeObserver(&resized);

    const auto& player = env.enginePlayer();
    // The engine takes the volume as a fraction and the store keeps a percentage, so a saved 70
    // must appear as 0.7 here and as 70 there.
    EXPECT_DOUBLE_EQ(player.volume, 0.7);
    EXPECT_DOUBLE_EQ(pelk::store().state().video.volume, 70);
    EXPECT_FALSE(player.mute);
    EXPECT_GE(countEngineCalls(env.engine, "setMute"), 1u);
    EXPECT_EQ(speedOptionsSet(env.engine), GetParam().speedOptionsSet);
    EXPECT_EQ(resized.count, 1);
}

INSTANTIATE_TEST_SUITE_P(VideoManagerEvents, InitialisationAtSpeed,
                         ::testing::Values(InitSpeedCase{1.0, {"1.0"}}, InitSpeedCase{0.5, {"1.0", "0.5"}},
                                           InitSpeedCase{2.0, {"1.0", "2.0"}}));

TEST_F(VideoManagerEvents, ProgressIsAnnouncedOncePerPosition) {
    env.start(testenv::PlaybackBehaviourEnv::localSource());
    // Pausing holds the position still while the clock moves on 100 ms, so both emits below see
    // the same one. The seek is in seconds and the announcement in milliseconds: 30 becomes 30000,
    // out of 600000 for the ten-minute clip.
    pelk::kestelController().pause();
    pelk::kestelController().seekTo(30);
    env.run(toolkit::delay(100));
    env.observer.log.clear();
    eventBus().emit("onProgressUpdate");
    eventBus().emit("onProgressUpdate");
    EXPECT_EQ(env.observer.log, (std::vector<std::string>{"progress 30000/600000"}));
}

// The shell never sees the picture quality the engine reports with its statistics.
TEST_F(VideoManagerEvents, EngineStatisticsReachTheShellWithoutQuality) {
    env.start(testenv::PlaybackBehaviourEnv::localSource());
    vell::EventData data;
    data.set("values", Json{{"quality", "1080p"}, {"fps", 30}});
    // The bus hands its payload on as std::any, which keeps the exact type, so the optional is
    // spelled out instead of passing plain EventData.
    eventBus().emit("onStat", std::optional<vell::EventData>(data));
    const auto sent = env.others("12009", "kestel_stat");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["data"], (Json{{"fps", 30}}));
}

TEST_F(VideoManagerEvents, DestructionReportsTheStopAndNoSubtitleTimeWhenNoneWasShown) {
    env.start(testenv::PlaybackBehaviourEnv::localSource());
    // These five seconds are the play time expected as play_dur. The further second after the
    // destruction began must not be added, or the value would be 6.
    testenv::clock().advance(5000);
    auto destroyed = probe::observe(videoManager().destroy());
    toolkit::drainPosted();
    testenv::clock().advance(1000);
    const auto stops = env.others("12003", "video_stop");
    ASSERT_EQ(stops.size(), 1u);
    const Json& data = stops[0]["data"];
    EXPECT_EQ(data["video_dur"], 600);
    EXPECT_EQ(data["play_dur"], 5);
    // What was true when the player was asked to go, not after it went.
    EXPECT_EQ(data["is_prepared"], 1);
    EXPECT_FALSE(data.contains("error_code"));
    EXPECT_TRUE(env.others("19999", "subtitle_play_time").empty());
}

TEST_F(VideoManagerEvents, RenderedSubtitlesAndHdrStateReachTheObservers) {
    env.remote->values["flutter_kestel_hdr_blacklist"] = false;
    env.start(testenv::PlaybackBehaviourEnv::localSource());
    env.observer.log.clear();
    vell::EventData subtitle;
    subtitle.set("text", Json("你好"));
    eventBus().emit("onSubtitlesRender", std::optional<vell::EventData>(subtitle));
    vell::EventData hdr;
    for (const char* key : {"switchRequestHDR", "contentSupportHDR", "deviceSupportHDR", "playingInHDR"})
        hdr.set(key, Json(true));
    // Four flags go in as true and one as false, yet "11001" holds two zeros: one is this flag,
    // the other the device's, held back by the remote value set to false above.
    hdr.set("readyForHDR", Json(false));
    eventBus().emit("onHDRStatus", std::optional<vell::EventData>(hdr));
    // The device counts only while the remote switch allows the enhancement.
    EXPECT_EQ(env.observer.log, (std::vector<std::string>{"subtitle 你好", "hdr 11001"}));
}

class EngineLogSwitch : public ::testing::TestWithParam<bool> {
protected:
    testenv::PlaybackBehaviourEnv env;
};

TEST_P(EngineLogSwitch, EngineLogReachesTheShellLogFromTheFirstWiringOnlyWhenSwitchedOn) {
    const bool enabled = GetParam();
    // Set before the start, because the remote value must already be there when the engine's
    // events are first wired.
    env.remote->values["pc_flutter_player_ulog_enable"] = enabled;
    env.start(testenv::PlaybackBehaviourEnv::localSource());
    vell::EventData line;
    line.set("msg", Json("decoder ready"));
    eventBus().emit("onKestelLog", std::optional<vell::EventData>(line));
    // A shell message nests its payload twice: the outer data belongs to the event, the inner one
    // is the log text itself.
    std::vector<std::string> logged;
    for (const auto& s : env.window.shell.sent())
        if (s.message["event"] == "sys.ulog") logged.push_back(s.message["data"]["data"]);
    EXPECT_EQ(logged, enabled ? std::vector<std::string>{"decoder ready"} : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(VideoManagerEvents, EngineLogSwitch, ::testing::Bool());

TEST_F(VideoManagerEvents, AChangeRequestForTheSameSourceOnlyShowsTheWindow) {
    env.start(testenv::PlaybackBehaviourEnv::localSource());
    // Taken after the start, so an equal count later means that the request created no second
    // player.
    const auto creates = countEngineCalls(env.engine, "create");
    eventBus().emit("videoChanged", testenv::PlaybackBehaviourEnv::localSource());
    env.run(toolkit::delay(100));
    EXPECT_EQ(countEngineCalls(env.engine, "create"), creates);
    EXPECT_FALSE(env.enginePlayer().disposed);
}

// A request the window cannot read leaves the video playing and says so in the log.
TEST_F(VideoManagerEvents, AMalformedChangeRequestKeepsPlayingAndReportsTheFailure) {
    env.start(testenv::PlaybackBehaviourEnv::localSource());
    int destroyRequests = 0;
    // Counts requests to tear the player down. The fid below is a number where a source carries
    // text, and reading it must fail before any such request goes out.
    eventBus().on("destroyPlayer", [&](const std::any&) { ++destroyRequests; });
    eventBus().emit("videoChanged", Json{{"fid", 42}});
    env.run(toolkit::delay(100));
    EXPECT_EQ(destroyRequests, 0);
    EXPECT_FALSE(env.enginePlayer().disposed);
    EXPECT_TRUE(env.enginePlayer().playing);
    bool reported = false;
    // rfind with position 0 matches only at the beginning of the text, so the prefix is checked
    // and the wording of the failure after it is left open.
    for (const auto& s : env.window.shell.sent())
        if (s.message["event"] == "sys.ulog" &&
            s.message["data"]["data"].get<std::string>().rfind("videoChanged fail: ", 0) == 0)
            reported = true;
    EXPECT_TRUE(reported);
}

}  // namespace
