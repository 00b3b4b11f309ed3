/*
 * Drives a VideoPlayerController against a simulated engine and checks three sides of it: the
 * calls the engine receives, the value the controller holds and the events its listeners hear.
 * Time is virtual, so nothing moves until a test drains posted work or advances the clock, and the
 * order of those two steps matters. A typical test makes a controller, initialises it, acts and
 * then compares the recorded events. The later tests end a controller at awkward moments: during a
 * create, after a failed one, or with calls still unanswered.
 */
#include "vell_video_plugin/core/video_player_controller.h"

#include <gtest/gtest.h>

#include "plugins/sim_engine/sim_engine.h"
#include "tests/support/test_env.h"
#include "tests/support/wait_for.h"
#include "tests/vell_video_plugin/support/kit_test_support.h"
#include "toolkit/core/errors.h"
#include "toolkit/core/platform.h"

using namespace vell;
using testkit::field;
using testkit::sourceFor;
using toolkit::Json;

namespace {

// Owns one engine and at most one controller at a time. A test that makes several controllers has
// to dispose each before making the next, because TearDown sees just the last one.
class VideoPlayerControllerTest : public ::testing::Test {
protected:
    void SetUp() override { engine.setMedia({.durationMs = 10000}); }
    // Disposes what the test left open while the engine still exists. The pointer is checked first
    // because one test deletes the controller itself.
    void TearDown() override {
        if (controller && !controller->isDisposed()) {
            auto done = probe::observe(controller->dispose());
            toolkit::drainPosted();
        }
        // The platform override is global, so it is cleared here or it would leak into the next
        // test.
        toolkit::setPlatformForTesting(std::nullopt);
    }

    // A network player with a source, observed, not yet initialised.
    void make(VideoSource source = sourceFor("https://h/v.mp4")) {
        controller = VideoPlayerController::network(source.url);
        controller->updateConfig(source);
        listen();
    }
    // Starts a fresh record. Assigning sub replaces the subscription to an earlier controller, so
    // this has to run again for each new one.
    void listen() {
        events.clear();
        sub = controller->addVideoEventListener([this](const VideoStateEvent& e) {
            // Value updates are left out of the ordered list, which keeps the exact sequences in
            // the tests short, but their latest copy is still found in last.
            if (e.eventId != "onPlayerValueUpdate") events.push_back(e.eventId);
            last[e.eventId] = e;
        });
    }
    // Initialises on the engine's own "initialized" (100 ms after subscribing).
    void initialize() {
        // The drain comes before the clock moves, so that the create has been answered and the
        // controller has subscribed by the time the 100 ms run. The assertion leaves this helper
        // alone; the calling test goes on after a failure.
        auto init = probe::observe(controller->initialize());
        toolkit::drainPosted();
        testenv::clock().advance(100);
        ASSERT_TRUE(init->succeeded());
    }
    // Needs a created player: before the engine has answered the create there is no texture id to
    // dereference.
    std::int64_t id() const { return *controller->textureId(); }
    std::vector<Json> argsOf(const std::string& method) const {
        std::vector<Json> out;
        for (const auto& c : engine.callsOf(method)) out.push_back(c.arguments);
        return out;
    }

    // Declared before the controller, so it is destroyed after it and outlives the calls the
    // controller may still make.
    plugins::SimEngine engine;
    std::unique_ptr<VideoPlayerController> controller;
    toolkit::Subscription sub;
    std::vector<std::string> events;
    std::map<std::string, VideoStateEvent> last;
};

}  // namespace

TEST_F(VideoPlayerControllerTest, InitialisePlayAndPollProgressOnVirtualTime) {
    make();
    initialize();
    EXPECT_EQ(controller->value().duration, milliseconds(10000));
    EXPECT_EQ(controller->value().size, (Size{1920, 1080}));
    EXPECT_EQ(controller->value().metaData, R"({"format":"sim"})");
    // The HDR status is reported ahead of the init event, and this order is fixed by the exact
    // comparison.
    EXPECT_EQ(events, (std::vector<std::string>{"onHDRStatus", "onInit"}));
    EXPECT_EQ(engine.player(id())->options.at("rw.instance.precise_seek"), "1");
    EXPECT_EQ(engine.player(id())->options.at("rw.instance.enable_precise_seek"), "1");

    events.clear();
    testenv::waitFor(controller->play());
    // The first frame may come before the engine answers play: only the progress is ordered.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events.front(), "onProgressUpdate");
    // Counted rather than looked up by position, since the start and the first frame may swap
    // places.
    EXPECT_EQ(std::count(events.begin(), events.end(), "onStart"), 1);
    ASSERT_NE(last["onStart"].data->get<VideoPlayerValue>("videoSource"), nullptr);
    events.clear();
    testenv::clock().advance(900);
    // The position is polled every 300 ms, so 900 ms give three updates, the last one at 900.
    EXPECT_EQ(events, (std::vector<std::string>(3, "onProgressUpdate")));
    EXPECT_EQ(last["onProgressUpdate"].data->integer("position"), 900);
    EXPECT_EQ(last["onProgressUpdate"].data->integer("duration"), 10000);
    EXPECT_EQ(controller->value().position, milliseconds(900));

    testenv::waitFor(controller->pause());
    testenv::clock().advance(900);
    // The clock ran for 900 ms after the pause, and a poll still active would have put progress
    // behind this event.
    EXPECT_EQ(events.back(), "onPause");

    testenv::waitFor(controller->play());
    engine.reachEnd(id());
    toolkit::drainPosted();
    EXPECT_EQ(events.back(), "onComplete");
    EXPECT_TRUE(controller->value().completed);
    EXPECT_FALSE(controller->value().isPlaying);
    // The end moves the position to the full duration, although the clock stood at a much earlier
    // point of the video.
    EXPECT_EQ(controller->value().position, milliseconds(10000));
    engine.sendEvent(id(), Json{{"event", "bufferingStart"}});
    toolkit::drainPosted();
    EXPECT_EQ(events.back(), "onComplete");  // nothing buffers after the end
    EXPECT_FALSE(controller->value().isBuffering);
    testenv::clock().advance(1000);  // no poll left running
    EXPECT_EQ(events.back(), "onComplete");
}

// Playing normally reports progress at once. With 200 ms left of 10000 it does not, with 600 ms
// left it does, so the limit lies between the two.
TEST_F(VideoPlayerControllerTest, PlayCloseToTheEndSendsNoImmediateProgress) {
    const struct {
        std::int64_t at;
        bool progress;
    } cases[] = {{10000 - 200, false}, {10000 - 600, true}};
    for (const auto& c : cases) {
        make();
        initialize();
        testenv::waitFor(controller->seekTo(milliseconds(c.at)));
        events.clear();
        testenv::waitFor(controller->play());
        EXPECT_EQ(events.front() == "onProgressUpdate", c.progress) << c.at;
        // Frees this round's player before make() replaces the controller.
        testenv::waitFor(controller->dispose());
    }
}

TEST_F(VideoPlayerControllerTest, SeeksAreClampedAndDroppedBeforeInitialisation) {
    make();
    // The first seek comes before the player is created, the second after the create but before
    // "initialized". Both complete, and neither reaches the engine.
    testenv::waitFor(controller->seekTo(seconds(3)));
    auto init = probe::observe(controller->initialize());
    toolkit::drainPosted();
    testenv::waitFor(controller->seekTo(seconds(3)));
    EXPECT_TRUE(argsOf("seekTo").empty());
    testenv::clock().advance(100);
    ASSERT_TRUE(init->succeeded());
    const struct {
        Duration to;
        std::int64_t sent;
        Duration kept;
    } cases[] = {{seconds(2.9999), 2999, seconds(2.9999)},
                 {seconds(12), 10000, seconds(10)},
                 {seconds(-1), 0, Duration(0)}};
    for (const auto& c : cases) {
        testenv::waitFor(controller->seekTo(c.to));
        // The engine gets whole milliseconds, cut from 2.9999 s to 2999, while the value keeps the
        // finer position. Targets outside the video are clamped first: 12 s becomes 10000 and -1 s
        // becomes 0.
        EXPECT_EQ(argsOf("seekTo").back()["location"], c.sent);
        EXPECT_EQ(controller->value().position, c.kept);
    }
}

TEST_F(VideoPlayerControllerTest, SettingsBeforeInitialisationAreAppliedAtInit) {
    // The second argument is the start position in seconds; it shows up below as a seek to 7000
    // ms.
    make(sourceFor("https://h/v.mp4", 7));
    controller->updateConfig(controller->value().videoSource->copyWith(true));
    testenv::waitFor(controller->setVolume(12.0));
    // Volume is clamped to the range 0 to 10 before it is stored, even with no player to send it
    // to.
    EXPECT_EQ(controller->value().volume, 10.0);
    testenv::waitFor(controller->setVolume(-1.0));
    EXPECT_EQ(controller->value().volume, 0.0);
    testenv::waitFor(controller->setVolume(0.4));
    testenv::waitFor(controller->setSpeed({1.5}));
    testenv::waitFor(controller->setLooping(true));
    // Unlike volume and speed, looping is dropped when set this early: the value stays false, and
    // so does the engine's flag after init.
    EXPECT_FALSE(controller->value().isLooping);
    EXPECT_TRUE(engine.calls().empty());
    initialize();
    // Runs the work that initialisation posted, so that the engine's state is read after the
    // settings have arrived.
    toolkit::drainPosted();
    const auto* p = engine.player(id());
    EXPECT_DOUBLE_EQ(p->volume, 0.4);
    EXPECT_TRUE(p->mute);
    EXPECT_FALSE(p->looping);
    EXPECT_EQ(p->options.at("rw.instance.set_playback_speed"), "1.5");
    EXPECT_EQ(argsOf("seekTo").back()["location"], 7000);
    EXPECT_EQ(controller->value().position, seconds(7));
}

TEST_F(VideoPlayerControllerTest, EngineEventsBecomeValueChangesAndObserverEvents) {
    make();
    initialize();
    engine.sendEvent(id(), Json{{"event", "bufferPercent"}, {"percent", 40}});
    // A missing percent leaves the stored 40 alone, yet listeners still get the event, with a null
    // in it.
    engine.sendEvent(id(), Json{{"event", "bufferPercent"}});
    engine.sendEvent(id(), Json{{"event", "bufferingUpdate"}, {"values", Json::array({{0, 1500}})}});
    engine.sendEvent(id(), Json{{"event", "subtitlesRender"}, {"text", "你好"}});
    engine.sendEvent(id(), Json{{"event", "onStart"}});
    engine.sendEvent(id(), Json{{"event", "onError"}, {"extra", 5}});
    toolkit::drainPosted();
    EXPECT_EQ(controller->value().percent, 40);
    EXPECT_EQ(last["onBufferPercent"].data->json("percent")->is_null(), true);
    EXPECT_EQ(*last["onBufferUpdate"].data->json("bufferRange"), Json::array({{0, 1500}}));
    EXPECT_EQ(last["onSubtitlesRender"].data->text("text"), "你好");
    EXPECT_EQ(last["onError"].data->integer("extra"), 5);
    // The engine's own "onStart" is not passed on; in the playback test the event appears after
    // play() instead.
    EXPECT_EQ(std::count(events.begin(), events.end(), "onStart"), 0);
}

TEST_F(VideoPlayerControllerTest, AnErrorBeforeInitialisationCompletesItOnce) {
    // Holds back the engine's "initialized" so that the error sent by hand arrives first.
    engine.setLoadDelay(500);
    make();
    auto init = probe::observe(controller->initialize());
    toolkit::drainPosted();
    engine.sendEvent(id(), Json{{"event", "onError"}, {"extra", 1}});
    toolkit::drainPosted();
    // An "onError" event ends the wait as a success, in contrast to a stream error or a malformed
    // event, which fail it.
    EXPECT_TRUE(init->succeeded());
    testenv::clock().advance(500);  // the later "initialized" is still handled in full
    EXPECT_EQ(events.back(), "onInit");
    EXPECT_TRUE(controller->value().initialized());
}

TEST_F(VideoPlayerControllerTest, MalformedOrFailedEventsFailInitialisationWithAnErrorValue) {
    // One value is not an object at all, the other has a known event name with a duration of the
    // wrong type. Both end as a FormatError.
    const Json malformed[] = {Json(3), Json{{"event", "initialized"}, {"duration", "long"}}};
    for (const auto& bad : malformed) {
        engine.setLoadDelay(500);
        make();
        auto init = probe::observe(controller->initialize());
        toolkit::drainPosted();
        engine.sendEvent(id(), bad);
        toolkit::drainPosted();
        ASSERT_TRUE(init->failed()) << bad.dump();
        EXPECT_TRUE(probe::holds<toolkit::FormatError>(init->error));
        EXPECT_TRUE(controller->value().hasError());
        EXPECT_FALSE(controller->value().initialized());
        testenv::waitFor(controller->seekTo(seconds(1)));
        // The seek completes without a call to the engine, because the failed player does not
        // count as initialised.
        EXPECT_TRUE(engine.callsOf("seekTo").empty());
        testenv::waitFor(controller->dispose());
        // Lets the engine's delayed "initialized" of this round run out before the next round
        // starts.
        testenv::clock().advance(500);
    }
    make();
    auto init = probe::observe(controller->initialize());
    toolkit::drainPosted();
    engine.sendError(id(), "decoder", "broken stream");
    toolkit::drainPosted();
    ASSERT_TRUE(init->failed());
    // The message of the stream error becomes the description; the code "decoder" is not part of
    // it.
    EXPECT_EQ(controller->value().errorDescription, "broken stream");
    testenv::clock().advance(500);
}

// After a failed start, starting again (the retry the error view offers) must end.
TEST_F(VideoPlayerControllerTest, AStartAfterAFailedOneCompletes) {
    make();
    auto first = probe::observe(controller->initialize());
    toolkit::drainPosted();
    engine.sendError(id(), "decoder", "broken stream");
    toolkit::drainPosted();
    ASSERT_TRUE(first->failed());
    // Uses up the first player's own load time, so that the second start has to be completed by
    // the event of its own player.
    testenv::clock().advance(100);

    auto again = probe::observe(controller->initialize());
    toolkit::drainPosted();
    testenv::clock().advance(100);
    // Checked apart from success, so that a start which hangs is told from one which fails.
    ASSERT_TRUE(again->done) << "the second start never ended";
    EXPECT_TRUE(again->succeeded());
    EXPECT_TRUE(controller->value().initialized());
}

TEST_F(VideoPlayerControllerTest, StatisticsCloseTheEventStream) {
    make();
    initialize();
    testenv::waitFor(controller->play());
    events.clear();
    testenv::waitFor(controller->dispose());
    toolkit::drainPosted();
    EXPECT_EQ(events, (std::vector<std::string>{"onDestroy", "onStat"}));
    // The test does not advance the clock between play and dispose, so no play time has built up.
    EXPECT_EQ(last["onStat"].data->integer("play_time"), 0);
    EXPECT_NE(last["onStat"].data->get<VideoPlayerValue>("videoSource"), nullptr);
    EXPECT_TRUE(controller->eventsClosed());
    EXPECT_TRUE(engine.player(id())->extendReleased);
    // The stream closed with the statistics, so this event is dropped and "onStat" stays the last
    // one heard.
    controller->sendEvent({"late", std::nullopt});
    toolkit::drainPosted();
    EXPECT_EQ(events.back(), "onStat");
    testenv::waitFor(controller->dispose());  // a second dispose does nothing
    EXPECT_EQ(engine.callsOf("dispose").size(), 1u);
}

TEST_F(VideoPlayerControllerTest, DestroyWithoutStatisticsReleasesTheChannelASecondLater) {
    engine.setSendsStatistics(false);
    make();
    initialize();
    testenv::waitFor(controller->dispose());
    // Normally the statistics close the stream. Without them the destroy event starts a wait of
    // one second: still open at 999 ms, closed at 1000, and the channel is released once.
    engine.sendExtendEvent(id(), Json{{"event", "onDestroy"}});
    toolkit::drainPosted();
    EXPECT_FALSE(controller->eventsClosed());
    testenv::clock().advance(999);
    EXPECT_FALSE(controller->eventsClosed());
    testenv::clock().advance(1);
    EXPECT_TRUE(controller->eventsClosed());
    EXPECT_EQ(engine.callsOf("releaseExtendChannel").size(), 1u);
}

TEST_F(VideoPlayerControllerTest, FullScreenSendsItsOptionOnlyWithATexture) {
    make();
    controller->enterFullScreen(true);
    toolkit::drainPosted();
    EXPECT_TRUE(controller->value().fullScreen);
    EXPECT_EQ(events.back(), "onEnterFullScreen");
    EXPECT_TRUE(engine.calls().empty());
    initialize();
    controller->enterFullScreen(true);
    controller->exitFullScreen();
    toolkit::drainPosted();
    std::vector<std::string> sent;
    for (const auto& a : argsOf("setOption"))
        if (a["key"] == "rw.instance.full_screen") sent.push_back(a["value"]);
    // The first enterFullScreen had no texture and sent nothing, and initialisation does not make
    // up for it. Just the later enter and exit are seen.
    EXPECT_EQ(sent, (std::vector<std::string>{"2", "0"}));
}

TEST_F(VideoPlayerControllerTest, MuteNeedsASourceAndTurnsTheSoundOn) {
    controller = VideoPlayerController::network("https://h/v.mp4");
    // No updateConfig has run, so there is no source whose mute flag could be changed, and the
    // call throws.
    EXPECT_THROW(testenv::waitFor(controller->mute()), toolkit::TypeError);
    controller->updateConfig(sourceFor("https://h/v.mp4").copyWith(true));
    listen();
    initialize();
    testenv::waitFor(controller->mute());
    // The source was muted by copyWith(true), and calling mute() clears the flag in the value and
    // in the engine.
    EXPECT_EQ(controller->value().videoSource->mute, false);
    EXPECT_EQ(events.back(), "onUnMute");
    EXPECT_EQ(argsOf("setMute").back()["mute"], false);
}

TEST_F(VideoPlayerControllerTest, FilePathsBecomeEncodedFileUrlsExceptOnWindows) {
    const struct {
        std::optional<toolkit::Platform> platform;
        std::string path;
        std::string sent;
        std::string decoded;
    } cases[] = {
        {std::nullopt, "/v.mp4", "file:///v.mp4", "/v.mp4"},
        {toolkit::Platform::macos, "/my clip #1 100%.mp4", "file:///my%20clip%20%231%20100%25.mp4",
         "/my clip #1 100%.mp4"},
        {std::nullopt, "/视频/a.mp4", "file:///%E8%A7%86%E9%A2%91/a.mp4", "/视频/a.mp4"},
        {toolkit::Platform::windows, "C:\\v #1.mp4", "C:\\v #1.mp4", ""},
        {std::nullopt, "", "", ""},
    };
    for (const auto& c : cases) {
        toolkit::setPlatformForTesting(c.platform);
        controller = VideoPlayerController::file(c.path);
        EXPECT_EQ(controller->dataSource(), c.sent);
        // An empty path stays empty instead of turning into a bare file URL, and there is nothing
        // to initialise.
        if (c.path.empty()) continue;
        initialize();
        EXPECT_EQ(engine.player(id())->localPath, c.decoded);
        testenv::waitFor(controller->dispose());
    }
}

TEST_F(VideoPlayerControllerTest, AFailedCreateFailsInitialiseAndDisposeDoesNotWait) {
    make();
    engine.failCall("create", "noDecoder");
    EXPECT_THROW(testenv::waitFor(controller->initialize()), toolkit::PlatformException);
    testenv::waitFor(controller->dispose());
    EXPECT_TRUE(controller->isDisposed());
    // The create failed, so the engine has no player to dispose and will send no statistics;
    // waiting for them would hang.
    EXPECT_TRUE(engine.callsOf("dispose").empty());
}

TEST_F(VideoPlayerControllerTest, DisposeDuringCreateEndsCleanly) {
    engine.delayCall("create", 50);
    make();
    auto init = probe::observe(controller->initialize());
    auto disposed = probe::observe(controller->dispose());
    testenv::clock().advance(50);
    EXPECT_TRUE(disposed->succeeded());
    EXPECT_TRUE(init->failed());
    EXPECT_TRUE(probe::holds<toolkit::CancelledError>(init->error));
    // The player finished its creation after dispose was asked for. It still has to be released,
    // exactly once, while the waiting initialise is cancelled.
    EXPECT_EQ(engine.callsOf("dispose").size(), 1u);
    testenv::clock().advance(100);  // the engine's "initialized" finds nobody
    EXPECT_EQ(std::count(events.begin(), events.end(), "onInit"), 0);
}

TEST_F(VideoPlayerControllerTest, DeletingTheControllerMidCallIsSafe) {
    make();
    initialize();
    engine.delayCall("seekTo", 50);
    engine.delayCall("play", 50);
    auto seek = probe::observe(controller->seekTo(seconds(1)));
    auto play = probe::observe(controller->play());
    // Gets both calls under way before the controller is deleted; their answers arrive 50 ms later
    // and must not touch it.
    toolkit::drainPosted();
    controller.reset();
    testenv::clock().advance(50);
    EXPECT_TRUE(seek->succeeded());
    EXPECT_TRUE(play->succeeded());
}
