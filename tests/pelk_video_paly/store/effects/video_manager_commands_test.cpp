/*
 * Drives the video manager's commands against a local video in the simulated engine and checks the
 * effects on the engine, the store, the observers, the toasts and the click statistics. The
 * fixture starts playback and then clears the observer log, so a test can compare the whole log
 * with its own events. Commands leave work behind, so each test drains the posted work or runs the
 * fake clock before it looks.
 */
#include <gtest/gtest.h>

#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/store/effects/playback_toast.h"
#include "tests/pelk_video_paly/store/effects/playback_behaviour_env.h"

using pelk::videoManager;
using toolkit::Json;

namespace {

class RecordingSpeedToast : public pelk::PlaybackToast {
public:
    std::vector<std::string> shown;
    void toast(const std::string& text, pelk::PlaybackToastKind kind) override {
        // The kind becomes a prefix, so a speed toast can be told from the rest by its text; other
        // kinds all read "text".
        shown.push_back((kind == pelk::PlaybackToastKind::speed ? "speed " : "text ") + text);
    }
};

class VideoManagerCommands : public ::testing::Test {
protected:
    testenv::PlaybackBehaviourEnv env;
    std::shared_ptr<RecordingSpeedToast> toast = std::make_shared<RecordingSpeedToast>();

    VideoManagerCommands() {
        // The toast is shared beyond this fixture, so it is replaced before playback starts and
        // unset again in the destructor.
        pelk::setPlaybackToast(toast);
        env.start(testenv::PlaybackBehaviourEnv::localSource());
        env.observer.log.clear();
    }
    ~VideoManagerCommands() override { pelk::setPlaybackToast(nullptr); }

    std::vector<Json> clicks(const std::string& arg1) { return env.events("fact.click", arg1); }
    std::size_t engineCalls(const std::string& method) { return env.engine.callsOf(method).size(); }
};

struct SpeedCommandCase {
    // Empty stands for a command that names no speed.
    std::optional<double> asked;
    double applied;
    std::vector<std::string> toasts;
};

class SpeedCommand : public VideoManagerCommands, public ::testing::WithParamInterface<SpeedCommandCase> {};

TEST_P(SpeedCommand, PlaysAtOneDecimalAndSaysSo) {
    const SpeedCommandCase c = GetParam();
    videoManager().handleSpeed(c.asked, "menu");
    // The command returns before its engine work is done; draining runs what it has posted.
    toolkit::drainPosted();
    EXPECT_DOUBLE_EQ(env.enginePlayer().speed, c.applied);
    EXPECT_DOUBLE_EQ(pelk::store().state().video.speed, c.applied);
    EXPECT_EQ(toast->shown, c.toasts);
    const auto sent = clicks("speedplay");
    ASSERT_EQ(sent.size(), 1u);
    // The click carries the speed before the change and the one asked for, not the rounded one:
    // for 1.25 it reports 1.25 although 1.3 is applied. No speed asked becomes JSON null.
    EXPECT_EQ(sent[0]["data"]["speed"], 1.0);
    EXPECT_EQ(sent[0]["data"]["speed_new"], c.asked ? Json(*c.asked) : Json());
    EXPECT_EQ(sent[0]["data"]["speed_type"], "menu");
}

// Halves round up to one decimal, 1.25 to 1.3 and 0.75 to 0.8, and a whole speed still shows its
// decimal as "2.0X". Without a speed the rate stays at 1.0 and there is no toast, but the click is
// sent all the same.
INSTANTIATE_TEST_SUITE_P(VideoManagerCommands, SpeedCommand,
                         ::testing::Values(SpeedCommandCase{1.25, 1.3, {"speed 1.3X倍速播放中"}},
                                           SpeedCommandCase{0.75, 0.8, {"speed 0.8X倍速播放中"}},
                                           SpeedCommandCase{2.0, 2.0, {"speed 2.0X倍速播放中"}},
                                           SpeedCommandCase{std::nullopt, 1.0, {}}));

TEST_F(VideoManagerCommands, MuteRemembersTheVolumeForTheUnmute) {
    const auto volumes = [&] {
        // The engine's volume and the store's use different scales, a factor of 100 apart: 60 in
        // the store is 0.6 in the engine.
        return std::pair{env.enginePlayer().volume, pelk::store().state().video.volume};
    };
    videoManager().handleMute(0);
    env.run(toolkit::delay(10));
    EXPECT_EQ(volumes(), (std::pair{0.0, 0.0}));

    // Passing 60 leaves both volumes at 0; it takes the following call with 0 to bring 60 back.
    videoManager().handleMute(60);
    env.run(toolkit::delay(10));
    EXPECT_EQ(volumes(), (std::pair{0.0, 0.0}));
    videoManager().handleMute(0);
    env.run(toolkit::delay(10));
    EXPECT_EQ(volumes(), (std::pair{0.6, 60.0}));
    // The user's setting follows, for the next video.
    env.run([]() -> toolkit::Task<void> {
        // Reading the setting has to be awaited, so the check runs inside a task. It uses EXPECT
        // because ASSERT contains a plain return, which a coroutine does not allow.
        EXPECT_EQ((co_await videoManager().settingManager->setting())->volume, 60.0);
    }());
    // Each of the three calls counts as a click, including those that left the volume as it was.
    EXPECT_EQ(clicks("adjust_volume").size(), 3u);
}

TEST_F(VideoManagerCommands, ASeekWhilePausedResumes) {
    videoManager().pause();
    toolkit::drainPosted();
    // Without a real pause first, the check for resuming below would prove nothing.
    ASSERT_FALSE(env.enginePlayer().playing);
    videoManager().seekTo(30, pelk::SeekFrom::sliderbar);
    env.run(toolkit::delay(10));
    EXPECT_TRUE(env.enginePlayer().playing);
    EXPECT_TRUE(pelk::store().state().video.isPlaying);
    // The seek is given in seconds and the position read in milliseconds. Playback has moved on
    // since the seek, so the position may lie past 30000.
    EXPECT_GE(env.engine.positionMs(*env.engine.lastTextureId()), 30000);
    EXPECT_EQ(env.observer.log, (std::vector<std::string>{"paused", "seek 30", "playing"}));
}

// The engine hears the first of two quick toggles only; the screens hear both, each
// with the state of its moment.
TEST_F(VideoManagerCommands, TwoTogglesWithin300MsChangeTheEngineOnce) {
    const auto pauses = engineCalls("pause");
    videoManager().smartPlay();
    toolkit::drainPosted();
    // 100 ms keeps the second toggle inside the 300 ms window; the 400 ms afterwards carry the
    // clock beyond it, so a postponed engine call would show up in the count.
    testenv::clock().advance(100);
    videoManager().smartPlay();
    env.run(toolkit::delay(400));
    EXPECT_EQ(engineCalls("pause"), pauses + 1);
    EXPECT_FALSE(env.enginePlayer().playing);
    EXPECT_EQ(env.observer.log, (std::vector<std::string>{"paused", "paused"}));
}

TEST_F(VideoManagerCommands, FullScreenIsAskedOfTheWindowAndCounted) {
    env.run(videoManager().handleFullScreen());
    EXPECT_TRUE(pelk::store().state().video.isFullScreen);
    ASSERT_EQ(clicks("use_fullscreen").size(), 1u);
    // Compares the whole data object, so an additional field would fail as well.
    EXPECT_EQ(clicks("use_fullscreen")[0]["data"], (Json{{"c", "function"}, {"d", "fullscreen"}}));
}

}  // namespace
