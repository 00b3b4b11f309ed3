/*
 * Sends key events to a shown video window and checks what the shortcuts make of them: calls on
 * playback, a toast and a statistic. The events go through Qt's own delivery, a recorder stands in
 * for playback, and the volume, window and playing state sit in the shared store, where tests set
 * them by dispatching actions. A test calls start before sending keys and puts any remote
 * configuration in place before that. Repeat intervals and waits are measured on a test clock that
 * is advanced by hand, so step counts come out exact. The table-driven suites run one fixture over
 * rows of cases.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <algorithm>
#include <memory>

#include "pelk_video_paly/biz/common/toast.h"
#include "pelk_video_paly/electron_channel.h"
#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/store/effects/key_controller.h"
#include "pelk_video_paly/store/effects/key_playback.h"
#include "pelk_video_paly/store/video_actions.h"
#include "pelk_video_paly/store/window_thunks.h"
#include "pelk_video_paly/widgets/video_paly/shortcut_keys.h"
#include "pelk_video_paly/widgets/video_paly/video.h"
#include "tests/pelk_video_paly/store/effects/recording_playback.h"
#include "tests/pelk_video_paly/support/window_env.h"
#include "tests/support/test_env.h"

using toolkit::Json;

namespace {

// Playback as the shortcuts see it, writing down what they ask.
class RecordingKeyPlayback : public pelk::KeyPlayback {
public:
    // Calls in the order they were made. Tests compare the whole list, so an extra or missing call
    // fails as well as a wrong one.
    std::vector<std::string> calls;
    bool player = true;
    // Seeking does not move this, so repeated forward steps each ask for the same target: 60 + 5
    // gives "seek 65" every time.
    std::int64_t position = 60;
    bool playing = true;

    bool hasPlayer() const override { return player; }
    std::int64_t positionSeconds() const override { return position; }
    void seekTo(int seconds) override { calls.push_back("seek " + std::to_string(seconds)); }
    void smartPlay() override {
        // Flips before returning, so a caller that reads isPlaying afterwards sees the new state.
        // This flag is separate from the one in the store that setPlaying changes.
        playing = !playing;
        calls.push_back("smartPlay");
    }
    bool isPlaying() const override { return playing; }
    void handleVolume(double volume) override {
        // The volume is written back to the store because the volume tests read their result
        // there. The recorded text drops the fraction, while the store keeps it.
        pelk::store().dispatch(pelk::UpdateVideoStateAction{.volume = volume});
        calls.push_back("volume " + std::to_string(static_cast<int>(volume)));
    }
    void handleFullScreen() override { calls.push_back("fullScreen"); }
};

// The shown video window on the offscreen platform with the shortcuts subscribed.
class VideoKeys : public ::testing::Test {
protected:
    // Declared first, so it is built before the video window and outlives it.
    testenv::WindowEnv window;
    std::shared_ptr<testenv::MapRemoteConfig> remote = std::make_shared<testenv::MapRemoteConfig>();
    std::shared_ptr<RecordingKeyPlayback> playback = std::make_shared<RecordingKeyPlayback>();
    std::unique_ptr<pelk::Video> video;

    void SetUp() override {
        // The configuration, the recorder and the start arguments are all in place before the
        // window is constructed. Showing it then leads to a user info request, which is answered
        // here, and the posted work is run so that a test begins with a settled window.
        pelk::setRemoteConfig(remote);
        pelk::setKeyPlayback(playback);
        pelk::electronChannel().initArgs({"--env=daily", "--playerId=p1", "--type=cloud", "--subType=video",
                                          "--from=list", "--fid=drive_v4", "--uid=u1"});
        video = std::make_unique<pelk::Video>();
        video->show();
        window.answerUserInfo();
        toolkit::drainPosted();
    }
    void TearDown() override {
        // The window goes first, while the recorder and the configuration are still installed.
        // These two are shared by the whole process, so they are reset last to keep them from
        // leaking into the next test.
        video.reset();
        // The last toast hides.
        testenv::clock().advance(pelk::Toast::kDefaultLifetimeMs);
        window.shell.answerAll();
        pelk::setKeyPlayback(nullptr);
        pelk::setRemoteConfig(nullptr);
    }

    // Left to each test instead of SetUp, so that values put into the remote configuration
    // beforehand are present when the keyboard manager initializes.
    void start() { pelk::keyboardManager().initialize(); }
    // Changes only the store's flag, which is what the arrow keys obey; the recorder's own flag
    // stays as it was.
    void setPlaying(bool playing) {
        pelk::store().dispatch(pelk::UpdateVideoStateAction{.isPlaying = playing});
    }

    // Press and release with no time passing on the test clock between them.
    void tap(Qt::Key key) { QTest::keyClick(video.get(), key); }
    // A held key as a desktop delivers it: the first press, then automatic repeats
    // `every` ms apart, each a release-and-press pair, then the one real release.
    void hold(Qt::Key key, int repeats, std::int64_t every) {
        // The clock advances before each pair, so with 10 repeats of 50 ms the repeats arrive at
        // 50, 100 and so on up to 500 ms, and the closing release comes at 500 ms too.
        QTest::keyPress(video.get(), key);
        for (int i = 0; i < repeats; ++i) {
            testenv::clock().advance(every);
            send(QEvent::KeyRelease, key, true);
            send(QEvent::KeyPress, key, true);
        }
        QTest::keyRelease(video.get(), key);
    }
    // `time` is the window system's time of the event; 0 when it gives none.
    void send(QEvent::Type type, Qt::Key key, bool autoRepeat, std::uint64_t time = 0) {
        // Built by hand because the tests need to choose both the repeat mark and the timestamp.
        // Delivery is synchronous, so the event can live on the stack.
        QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
        event.setTimestamp(time);
        QApplication::sendEvent(video.get(), &event);
    }

    // Payloads of the shortcut statistics among all events requested so far, in order. Nothing is
    // consumed, so calling it twice gives the same entries.
    std::vector<Json> shortcutStats() {
        std::vector<Json> out;
        for (const auto& data : window.requests("fact.event"))
            if (data.value("arg1", "") == "shortcut") out.push_back(data["data"]);
        return out;
    }
    // Text of the toast now shown, or an empty string when there is none.
    std::string toast() {
        const auto& current = pelk::Toast::instance().current();
        return current ? current->text : "";
    }
};

TEST_F(VideoKeys, ATapOnRightSeeksFiveSecondsOnRelease) {
    start();
    // A press alone must not seek, because it may be the start of a hold. Only the release decides
    // that it was a tap, and 60 + 5 = 65 seconds then shows as 01:05.
    QTest::keyPress(video.get(), Qt::Key_Right);
    EXPECT_TRUE(playback->calls.empty());
    QTest::keyRelease(video.get(), Qt::Key_Right);
    EXPECT_EQ(playback->calls, std::vector<std::string>{"seek 65"});
    EXPECT_EQ(toast(), "5秒快进 01:05");
    EXPECT_EQ(pelk::Toast::instance().current()->type, pelk::ToastType::speed);
    EXPECT_EQ(shortcutStats(),
              (std::vector<Json>{
                  {{"c", "function"}, {"d", "shortcut"}, {"shortcut_type", "forward"}, {"fast_seek", "0"}}}));
}

TEST_F(VideoKeys, LeftNeverSeeksBeforeTheStart) {
    start();
    // 3 - 5 would be -2, so the target is held at 0 and the toast shows that same limited
    // position.
    playback->position = 3;
    tap(Qt::Key_Left);
    EXPECT_EQ(playback->calls, std::vector<std::string>{"seek 0"});
    EXPECT_EQ(toast(), "5秒快退 00:00");
    EXPECT_EQ(pelk::Toast::instance().current()->type, pelk::ToastType::back);
}

// Repeats every 50 ms for 500 ms: steps at the first repeat, then once more than
// 166 ms have passed since the last step, and none on release.
TEST_F(VideoKeys, AHeldArrowStepsAtMostEveryIntervalAndNotOnRelease) {
    start();
    // The repeat at 50 ms steps. The one at 200 ms is only 150 ms later and is passed over, the
    // one at 250 ms steps, and 450 ms gives the third.
    hold(Qt::Key_Right, 10, 50);
    EXPECT_EQ(playback->calls, (std::vector<std::string>{"seek 65", "seek 65", "seek 65"}));
    const auto stats = shortcutStats();
    ASSERT_EQ(stats.size(), 3u);
    for (const auto& stat : stats) EXPECT_EQ(stat["fast_seek"], "1");
}

TEST_F(VideoKeys, TheRepeatIntervalComesFromTheRemoteConfiguration) {
    // With 400 ms the first step is still at 50 ms, and only one more fits into the 500 ms hold,
    // against three with the default.
    remote->values["video_player_fask_seek_repeat_interval"] = 400;
    start();
    hold(Qt::Key_Left, 10, 50);
    EXPECT_EQ(playback->calls.size(), 2u);
}

TEST_F(VideoKeys, ArrowsAreIgnoredWhilePausedAndAHeldStepSurvivesAPausedRelease) {
    start();
    setPlaying(false);
    tap(Qt::Key_Right);
    // Repeats 200 ms apart would each be far enough apart to step, so the empty list shows that
    // the pause is what stops them.
    hold(Qt::Key_Left, 3, 200);
    EXPECT_TRUE(playback->calls.empty());

    // Stepped while held, released while paused: the next tap only resets the step.
    setPlaying(true);
    // The press and its repeat make one held step, and the release that would end the hold arrives
    // during the pause. The seek of that step is cleared below, so the last checks see only the
    // two taps.
    QTest::keyPress(video.get(), Qt::Key_Right);
    send(QEvent::KeyPress, Qt::Key_Right, true);
    setPlaying(false);
    QTest::keyRelease(video.get(), Qt::Key_Right);
    setPlaying(true);
    playback->calls.clear();
    tap(Qt::Key_Right);
    EXPECT_TRUE(playback->calls.empty());
    tap(Qt::Key_Right);
    EXPECT_EQ(playback->calls, std::vector<std::string>{"seek 65"});
}

// What an X server sends, with its times: a held key repeats as release-and-press
// pairs of one time, which the platform does not always mark as repeats.
struct TimedKey {
    // Names how the entry is used: press and release become key events, while wait only advances
    // the test clock.
    enum Kind { press, release, wait } kind;
    Qt::Key key = Qt::Key_unknown;
    std::uint64_t time = 0;  // or, for a wait, milliseconds
};

// These helpers keep the case tables readable as a sequence of events. The times they take are
// labels on the events and do not move the clock.
TimedKey press(Qt::Key key, std::uint64_t time) {
    return {TimedKey::press, key, time};
}
TimedKey release(Qt::Key key, std::uint64_t time) {
    return {TimedKey::release, key, time};
}
TimedKey wait(std::uint64_t ms) {
    return {TimedKey::wait, Qt::Key_unknown, ms};
}

// A press at `from`, then `repeats` unmarked pairs 50 ms apart, then the release.
std::vector<TimedKey> heldWithUnmarkedRepeats(Qt::Key key, std::uint64_t from, int repeats) {
    // From 1000 with 10 repeats, the pairs are stamped 1050 to 1500 and the last release 1530.
    // Each wait comes before its pair, so the clock and the stamps advance together.
    std::vector<TimedKey> keys{press(key, from)};
    std::uint64_t time = from;
    for (int i = 0; i < repeats; ++i) {
        time += 50;
        keys.insert(keys.end(), {wait(50), release(key, time), press(key, time)});
    }
    // No press shares this time, so unlike the releases before it this one means that the key was
    // let go.
    keys.push_back(release(key, time + 30));
    return keys;
}

struct TimedKeysCase {
    const char* name;
    std::vector<TimedKey> keys;
    std::vector<std::string> calls;
    // Of each seek's statistic: "1" for a held-key step.
    std::vector<std::string> fastSeek;
};

// GoogleTest finds this by the argument's type and prints the case name on a failure, so it has to
// stay in the same namespace as the struct.
void PrintTo(const TimedKeysCase& c, std::ostream* os) {
    *os << c.name;
}

class TimedKeys : public VideoKeys, public ::testing::WithParamInterface<TimedKeysCase> {};

TEST_P(TimedKeys, APairOfOneTimeIsARepeatAndAnyOtherReleaseALetGo) {
    const auto& c = GetParam();
    start();
    for (const auto& key : c.keys) {
        if (key.kind == TimedKey::wait) {
            testenv::clock().advance(static_cast<std::int64_t>(key.time));
        } else {
            // The repeat mark is always false here, which leaves the event time as the only sign
            // that a release and a press belong together.
            send(key.kind == TimedKey::press ? QEvent::KeyPress : QEvent::KeyRelease, key.key, false,
                 key.time);
        }
    }
    EXPECT_EQ(playback->calls, c.calls);
    // A statistic without fast_seek, such as the one for Space, is skipped. That is why the last
    // case expects two calls but a single entry.
    std::vector<std::string> fastSeek;
    for (const auto& stat : shortcutStats())
        if (stat.contains("fast_seek")) fastSeek.push_back(stat["fast_seek"]);
    EXPECT_EQ(fastSeek, c.fastSeek);
}

// Taken from the router so that the cases just below and at the limit follow it when it changes.
constexpr std::uint64_t kPairWait = pelk::ShortcutKeyRouter::kRepeatPairWaitMs;

// In the two-tap case the first release is stamped 1060 and the next press 1080. The times differ,
// so they are no pair and both taps seek. In the Space case there is no wait at all: the other key
// alone makes the pending release count, and its seek comes before smartPlay.
INSTANTIATE_TEST_SUITE_P(
    VideoKeys, TimedKeys,
    ::testing::Values(
        TimedKeysCase{"a release waits for the press of a pair",
                      {press(Qt::Key_Right, 1000), release(Qt::Key_Right, 1100), wait(kPairWait - 1)},
                      {},
                      {}},
        TimedKeysCase{"then counts as the key let go",
                      {press(Qt::Key_Right, 1000), release(Qt::Key_Right, 1100), wait(kPairWait)},
                      {"seek 65"},
                      {"0"}},
        // As when the repeats are marked: a step at the first repeat, then once more
        // than 166 ms after the last, none on release.
        TimedKeysCase{"unmarked pairs are a held key",
                      [] {
                          auto keys = heldWithUnmarkedRepeats(Qt::Key_Right, 1000, 10);
                          // Without this wait the last release would still be pending, and the
                          // check that it adds no seek would prove nothing.
                          keys.push_back(wait(kPairWait));
                          return keys;
                      }(),
                      {"seek 65", "seek 65", "seek 65"},
                      {"1", "1", "1"}},
        TimedKeysCase{"a quick second tap is a tap of its own",
                      {press(Qt::Key_Right, 1000), release(Qt::Key_Right, 1060), press(Qt::Key_Right, 1080),
                       release(Qt::Key_Right, 1140), wait(kPairWait)},
                      {"seek 65", "seek 65"},
                      {"0", "0"}},
        TimedKeysCase{"another key lets a waiting release through first",
                      {press(Qt::Key_Right, 1000), release(Qt::Key_Right, 1060), press(Qt::Key_Space, 1070)},
                      {"seek 65", "smartPlay"},
                      {"0"}}),
    [](const auto& testCase) {
        // GoogleTest allows no spaces in a parameterized test's name, so they become underscores.
        std::string name = testCase.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

struct VolumeKeyCase {
    const char* name;
    double volume;
    bool louderAllowed;
    Qt::Key key;
    double after;
    std::string toast;
};

void PrintTo(const VolumeKeyCase& c, std::ostream* os) {
    *os << c.name;
}

class VolumeKeys : public VideoKeys, public ::testing::WithParamInterface<VolumeKeyCase> {};

TEST_P(VolumeKeys, StepFiveWithinTheRangeAndShowTheVolume) {
    const auto& c = GetParam();
    // Decides the upper limit, 100 or 200, and so has to be set before start.
    remote->values["flutter_kestel_audio_max_volume_enable"] = c.louderAllowed;
    start();
    pelk::store().dispatch(pelk::UpdateVideoStateAction{.volume = c.volume});
    tap(c.key);
    EXPECT_DOUBLE_EQ(pelk::store().state().video.volume, c.after);
    EXPECT_EQ(toast(), c.toast);
    EXPECT_EQ(pelk::Toast::instance().current()->type, pelk::ToastType::volume);
    ASSERT_EQ(shortcutStats().size(), 1u);
    EXPECT_EQ(shortcutStats()[0]["shortcut_type"], "volume");
}

// A step past a limit lands on it: 97 + 5 gives 100, 198 + 5 gives 200 and 3 - 5 gives 0, which
// has its own text. For 42.5 the store keeps 37.5 while the toast cuts it to 37%. At the cap the
// key still shows the toast and is still reported.
INSTANTIATE_TEST_SUITE_P(
    VideoKeys, VolumeKeys,
    ::testing::Values(VolumeKeyCase{"up to the cap", 97, false, Qt::Key_Up, 100, "100%"},
                      VolumeKeyCase{"at the cap", 100, false, Qt::Key_Up, 100, "100%"},
                      VolumeKeyCase{"louder allowed", 100, true, Qt::Key_Up, 105, "105%"},
                      VolumeKeyCase{"louder cap", 198, true, Qt::Key_Up, 200, "200%"},
                      VolumeKeyCase{"down to silence", 3, false, Qt::Key_Down, 0, "静音"},
                      VolumeKeyCase{"down", 42.5, false, Qt::Key_Down, 37.5, "37%"}));

TEST_F(VideoKeys, VolumeKeysNeedAPlayer) {
    // Without a player the key is dropped entirely, with neither a volume call nor a statistic.
    playback->player = false;
    start();
    tap(Qt::Key_Up);
    EXPECT_TRUE(playback->calls.empty());
    EXPECT_TRUE(shortcutStats().empty());
}

TEST_F(VideoKeys, SpaceTogglesPlayAndReportsTheStateAfterTheToggle) {
    start();
    // The recorder starts out playing, so the first tap leaves it stopped and is reported as
    // "play"; the second sets it playing again and is reported as "pause".
    tap(Qt::Key_Space);
    tap(Qt::Key_Space);
    EXPECT_EQ(playback->calls, (std::vector<std::string>{"smartPlay", "smartPlay"}));
    const auto stats = shortcutStats();
    ASSERT_EQ(stats.size(), 2u);
    EXPECT_EQ(stats[0]["shortcut_type"], "play");
    EXPECT_EQ(stats[1]["shortcut_type"], "pause");
}

struct FullScreenKeyCase {
    const char* name;
    pelk::WindowStyle style;
    bool fullScreen;
    Qt::Key key;
    // Kept apart from the statistic because Escape can toggle full screen without reporting
    // anything; an empty stat means that none is expected.
    bool toggles;
    std::string stat;
};

void PrintTo(const FullScreenKeyCase& c, std::ostream* os) {
    *os << c.name;
}

class FullScreenKeys : public VideoKeys, public ::testing::WithParamInterface<FullScreenKeyCase> {};

TEST_P(FullScreenKeys, ToggleFullScreenOnlyWhereTheyApply) {
    const auto& c = GetParam();
    start();
    pelk::store().dispatch(pelk::UpdateWindowStateAction{.style = c.style});
    // The recorder does not change this flag when asked to toggle, so the state set here stays in
    // the store throughout the tap.
    pelk::store().dispatch(pelk::UpdateFullScreenAction{.isFullScreen = c.fullScreen});
    tap(c.key);
    EXPECT_EQ(playback->calls,
              c.toggles ? std::vector<std::string>{"fullScreen"} : std::vector<std::string>{});
    const auto stats = shortcutStats();
    if (c.stat.empty()) {
        EXPECT_TRUE(stats.empty());
    } else {
        ASSERT_EQ(stats.size(), 1u);
        EXPECT_EQ(stats[0]["shortcut_type"], c.stat);
    }
}

using pelk::WindowStyle;
// Return and the keypad's Enter both toggle in either direction, except in the pip style. Escape
// only leaves full screen and does nothing outside it.
INSTANTIATE_TEST_SUITE_P(
    VideoKeys, FullScreenKeys,
    ::testing::Values(
        FullScreenKeyCase{"enter", WindowStyle::normal, false, Qt::Key_Return, true, "enter_fullscreen"},
        FullScreenKeyCase{"enter in panel", WindowStyle::panel, false, Qt::Key_Enter, true,
                          "enter_fullscreen"},
        FullScreenKeyCase{"enter leaves", WindowStyle::normal, true, Qt::Key_Return, true, "enter_page"},
        FullScreenKeyCase{"enter in pip", WindowStyle::pip, false, Qt::Key_Return, false, ""},
        FullScreenKeyCase{"escape leaves", WindowStyle::normal, true, Qt::Key_Escape, true, ""},
        FullScreenKeyCase{"escape outside", WindowStyle::normal, false, Qt::Key_Escape, false, ""}));

// The window lets every other key through to its parent.
TEST_F(VideoKeys, OnlyTheShortcutKeysAreIntercepted) {
    start();
    for (const auto key : {Qt::Key_A, Qt::Key_F5, Qt::Key_Tab})
        EXPECT_FALSE(pelk::keyboardManager().interceptHanlde(pelk::logicalKeyId(key))) << key;
    // A key event starts out accepted, so finding it unaccepted shows that the window ignored it,
    // which is how Qt passes a key on to the parent.
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(video.get(), &letter);
    EXPECT_FALSE(letter.isAccepted());
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(video.get(), &right);
    EXPECT_TRUE(right.isAccepted());
}

}  // namespace
