/*
 * Tests ZentaPlayerController, the layer that wraps a VideoPlayerController with a store,
 * observers, statistics, scenes and attached views. A recording observer notes each event together
 * with the store at that moment, so the tests can check that state changes come before the
 * notifications about them. Most tests make a player, start it on the virtual clock and compare
 * event order, store contents and engine calls. The others destroy, switch or delete the player
 * while work is in flight and check that pending operations still end.
 */
#include "vell_video_plugin/core/zenta_player_controller.h"

#include <gtest/gtest.h>

#include "plugins/sim_engine/sim_engine.h"
#include "tests/support/test_env.h"
#include "tests/support/wait_for.h"
#include "tests/vell_video_plugin/support/kit_test_support.h"
#include "toolkit/core/errors.h"
#include "toolkit/time/clock.h"

using namespace vell;
using testkit::field;
using testkit::sourceFor;
using toolkit::Json;

namespace {

// Keeps start and stop records apart, so that a test can check that each kind arrived once.
struct StopRecords : VideoStatObserver {
    std::vector<StatRecord> starts, stops;
    void onStartStat(const StatRecord& r) override { starts.push_back(r); }
    void onStopStat(const StatRecord& r) override { stops.push_back(r); }
};

// What an observer saw, with the store as it was at that moment.
struct Seen {
    std::string id;
    std::optional<PlayerState> state;
    ShellState shell;
    // Tells whether the key is present in the event data, not whether an observer is set behind
    // it.
    bool hasStatObserverKey;
    std::optional<VideoPlayerValue> storedValue;
    // Empty when the event has no data or carries no value.
    std::optional<VideoPlayerValue> eventValue;
};

class ZentaPlayerControllerTest : public ::testing::Test {
protected:
    ZentaPlayerControllerTest() { engine.setMedia({.durationMs = 10000}); }
    // Destroys the player while the engine, a member, still exists. Tests that reset the pointer
    // skip this.
    ~ZentaPlayerControllerTest() override {
        if (player) {
            auto end = probe::observe(player->destroy());
            toolkit::drainPosted();
        }
    }

    // The source reaches the constructor, and some errors are recorded there already. The observer
    // is added afterwards and hears later events only.
    void make(VideoSource source = sourceFor("https://h/a.mp4")) {
        player = std::make_unique<ZentaPlayerController>(std::move(source));
        seen.clear();
        observe();
    }
    void observe() {
        player->addVideoObserver([this](const VideoStateEvent& e) {
            // Read inside the callback, because by the end of the test the store has moved on.
            const auto& st = player->store().state();
            const auto* v = e.data ? e.data->get<VideoPlayerValue>("value") : nullptr;
            seen.push_back({e.eventId, st.playerState, st.shellState,
                            e.data && e.data->contains("statObserver"), st.playerValue,
                            v ? std::optional<VideoPlayerValue>(*v) : std::nullopt});
        });
    }
    // Value updates are frequent and would blur the order of the named events, so they are left
    // out unless asked for.
    std::vector<std::string> ids(bool withValueUpdates = false) const {
        std::vector<std::string> out;
        for (const auto& s : seen)
            if (withValueUpdates || s.id != "onPlayerValueUpdate") out.push_back(s.id);
        return out;
    }
    // Starts and waits for the engine's "initialized" (100 ms on the clock).
    void start() {
        // The drain lets the create finish and the subscription stand before the clock runs the
        // 100 ms load.
        auto started = probe::observe(player->startPlay());
        toolkit::drainPosted();
        testenv::clock().advance(100);
        ASSERT_TRUE(started->succeeded());
    }

    plugins::SimEngine engine;
    std::unique_ptr<ZentaPlayerController> player;
    std::vector<Seen> seen;
};

}  // namespace

TEST_F(ZentaPlayerControllerTest, StartAnnouncesLoadingThenInitialisesAndPlaysWithProgressEvery300Ms) {
    make();
    start();
    auto names = ids();
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), "onStartLoading");
    EXPECT_EQ(seen.front().shell, ShellState::Video);
    // "onInit" is not ordered against "onStart"; the first progress comes just before "onStart".
    const auto at = [&](const std::string& id) {
        // Gives the index of the first match, or the size of the list when the event is missing.
        return std::find(names.begin(), names.end(), id) - names.begin();
    };
    // A missing event would have the largest index and pass the order check below, so presence is
    // asserted first.
    ASSERT_LT(at("onInit"), static_cast<long>(names.size()));
    ASSERT_LT(at("onStart"), static_cast<long>(names.size()));
    EXPECT_LT(at("onProgressUpdate"), at("onStart"));
    EXPECT_EQ(std::count(names.begin(), names.end(), "onProgressUpdate"), 1) << testing::PrintToString(names);
    for (const auto& s : seen) {
        EXPECT_TRUE(s.hasStatObserverKey) << s.id;
        if (s.id == "onInit") {
            EXPECT_EQ(s.state, PlayerState::initialized);
        }
        if (s.id == "onStart") {
            EXPECT_EQ(s.state, PlayerState::started);
        }
        // The store holds the value before the observers hear of it.
        if (s.eventValue) {
            // Compared as text, so a mismatch prints both values in readable form.
            EXPECT_EQ(s.storedValue->toString(), s.eventValue->toString());
        }
    }
    seen.clear();
    testenv::clock().advance(900);
    // One update per 300 ms gives three in 900 ms, and the position ends at 900.
    EXPECT_EQ(ids(), (std::vector<std::string>(3, "onProgressUpdate")));
    EXPECT_EQ(player->getPosition(), 900);
    EXPECT_TRUE(player->isPrepared());
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(player->getMetaData(), R"({"format":"sim"})");
}

TEST_F(ZentaPlayerControllerTest, SettingsBeforeInitAreKeptAndAppliedWithTheStartPosition) {
    make(sourceFor("https://h/a.mp4", 4));
    testenv::waitFor(player->controller()->setVolume(11));
    testenv::waitFor(player->controller()->setSpeed({2.0}));
    player->seekTo(2);  // dropped: nothing is initialised
    start();
    const auto* p = engine.player(*player->controller()->textureId());
    EXPECT_DOUBLE_EQ(p->volume, 10.0);
    EXPECT_EQ(p->options.at("rw.instance.set_playback_speed"), "2.0");
    EXPECT_FALSE(p->looping);
    // The early seek to 2 was dropped, so the one seek is the start position, 4 s sent as 4000 ms.
    // The volume of 11 was clamped to 10.
    ASSERT_EQ(engine.callsOf("seekTo").size(), 1u);
    EXPECT_EQ(engine.callsOf("seekTo")[0].arguments["location"], 4000);
}

TEST_F(ZentaPlayerControllerTest, SwitchingSourceWhilePlayingKeepsTheObservers) {
    make();
    start();
    testenv::clock().advance(600);
    seen.clear();
    // Saved now, because after the switch the controller reports the texture of the new player.
    const auto oldTexture = *player->controller()->textureId();
    auto switched = probe::observe(player->switchDataSource(sourceFor("https://h/b.mp4")));
    toolkit::drainPosted();
    // Covers the load time of the new source; the old player has been torn down by then.
    testenv::clock().advance(100);
    ASSERT_TRUE(switched->succeeded());
    const auto names = ids();
    const auto at = [&](const std::string& id) {
        return std::find(names.begin(), names.end(), id) - names.begin();
    };
    EXPECT_EQ(names.front(), "beforeDestroy");
    // The old player has to be finished, statistics included, before loading of the new one is
    // announced. The same observers hear both halves.
    EXPECT_LT(at("beforeDestroy"), at("onDestroy"));
    EXPECT_LT(at("onDestroy"), at("onStat"));
    EXPECT_LT(at("onStat"), at("onStartLoading"));
    EXPECT_LT(at("onStartLoading"), at("onInit"));
    EXPECT_EQ(player->videoSource().url, "https://h/b.mp4");
    EXPECT_EQ(engine.player(*player->controller()->textureId())->uri, "https://h/b.mp4");
    EXPECT_TRUE(engine.player(oldTexture)->disposed);
    EXPECT_TRUE(player->isPlaying());
}

TEST_F(ZentaPlayerControllerTest, DestroyTwiceAndDestroyDuringCreateEndCleanly) {
    make();
    start();
    testenv::waitFor(player->destroy());
    testenv::waitFor(player->destroy());
    // The second destroy completes without another call to the engine.
    EXPECT_EQ(engine.callsOf("dispose").size(), 1u);
    EXPECT_TRUE(player->isDestroyed());
    EXPECT_FALSE(player->isPrepared());
    EXPECT_EQ(player->getPosition(), 0);

    engine.delayCall("create", 50);
    make();
    auto started = probe::observe(player->startPlay());
    auto destroyed = probe::observe(player->destroy());
    testenv::clock().advance(50);
    EXPECT_TRUE(destroyed->succeeded());
    // The interrupted start ends as a success here, although initialising a VideoPlayerController
    // directly reports a cancellation in the same situation.
    EXPECT_TRUE(started->succeeded());
    // Runs past the moment the engine would report "initialized", to show that no init event
    // follows a destroy.
    testenv::clock().advance(100);
    const auto names = ids();
    EXPECT_EQ(std::count(names.begin(), names.end(), "onInit"), 0);
}

TEST_F(ZentaPlayerControllerTest, DeletingThePlayerMidSwitchIsSafe) {
    make();
    start();
    // Keeps the switch waiting for the old player's dispose while the outer player is deleted.
    engine.delayCall("dispose", 50);
    auto switched = probe::observe(player->switchDataSource(sourceFor("https://h/b.mp4")));
    toolkit::drainPosted();
    player.reset();
    testenv::clock().advance(200);
    // Asks just that the operation ends. Whether it succeeds or fails is left open.
    EXPECT_TRUE(switched->done);
}

TEST_F(ZentaPlayerControllerTest, PlayTimeAndTheStopRecordReachAStatisticsObserver) {
    const auto t0 = toolkit::Clock::nowMs();
    // Separates the start of playback from t0: a play time counted from t0 would come to 1700
    // instead of 700.
    testenv::clock().advance(900);
    make();
    auto records = std::make_shared<StopRecords>();
    player->statObserver = records;
    start();                        // initialised and played at 1000: the first progress
    testenv::clock().advance(600);  // progress at 1300 and 1600
    testenv::clock().advance(100);
    player->pause();  // at 1700
    toolkit::drainPosted();
    EXPECT_EQ(toolkit::Clock::nowMs() - t0, 1700);
    // 1700 - 1000 = 700, so the 100 ms between the last poll at 1600 and the pause are counted
    // too.
    EXPECT_EQ(player->store().state().statInfo->playTime, 700);
    ASSERT_EQ(records->starts.size(), 1u);
    // The time from the start to the engine's "initialized", 1000 - 900 = 100.
    EXPECT_EQ(field(records->starts[0], "load_time"), "100");
    testenv::waitFor(player->destroy());
    toolkit::drainPosted();
    ASSERT_EQ(records->stops.size(), 1u);
    // Fields of a record are text. Destroying adds nothing to the 700 ms, since the player was
    // already paused.
    EXPECT_EQ(field(records->stops[0], "play_tm"), "700");
    EXPECT_EQ(field(records->stops[0], "result"), "2");
    EXPECT_EQ(player->store().state().statInfo->complete, "2");
}

TEST_F(ZentaPlayerControllerTest, WithoutAStatisticsObserverNothingLeavesTheStore) {
    make();
    start();
    testenv::waitFor(player->destroy());
    toolkit::drainPosted();
    EXPECT_EQ(player->store().state().shellState, ShellState::Init);
    // Events carry the key even when no observer is set, so its presence alone proves nothing
    // about one.
    for (const auto& s : seen) EXPECT_TRUE(s.hasStatObserverKey) << s.id;
}

TEST_F(ZentaPlayerControllerTest, AnErrorIsNotOverwrittenByALaterPause) {
    make();
    start();
    engine.sendEvent(*player->controller()->textureId(), Json{{"event", "onError"}, {"extra", 5}});
    toolkit::drainPosted();
    player->pause();
    toolkit::drainPosted();
    // The pause still runs, but the store keeps the error state, and the number sent as "extra" is
    // kept with it.
    EXPECT_EQ(player->store().state().playerState, PlayerState::error);
    EXPECT_EQ(player->store().state().errorInfo, (ErrorInfo{ErrorType::player, 5}));
    // An error event without data is a network error.
    player->controller()->sendEvent({"onError", std::nullopt});
    toolkit::drainPosted();
    // A later error does replace an earlier one, along with its code.
    EXPECT_EQ(player->store().state().errorInfo, (ErrorInfo{ErrorType::net, std::nullopt}));
}

TEST_F(ZentaPlayerControllerTest, AMalformedEventFailsTheStartAndLeavesAnErrorValue) {
    engine.setLoadDelay(500);
    make();
    auto started = probe::observe(player->startPlay());
    toolkit::drainPosted();
    // Has a width but neither height nor duration, which makes the message malformed and fails the
    // waiting start.
    engine.sendEvent(*player->controller()->textureId(), Json{{"event", "initialized"}, {"width", 10}});
    toolkit::drainPosted();
    ASSERT_TRUE(started->failed());
    EXPECT_TRUE(probe::holds<toolkit::FormatError>(started->error));
    EXPECT_TRUE(player->controller()->value().hasError());
    // The store must mirror the controller's error value, as views read their state from there.
    EXPECT_TRUE(player->store().state().playerValue->hasError());
    EXPECT_FALSE(player->isPrepared());
    testenv::waitFor(player->destroy());
    // Lets the engine's own delayed "initialized" fall due after the destroy.
    testenv::clock().advance(500);
}

TEST_F(ZentaPlayerControllerTest, TwoStartsInitialiseOnceAndBothAnnounceLoading) {
    make();
    start();
    // The second start finds an initialised player and reuses it, but announces loading again.
    testenv::waitFor(player->startPlay());
    EXPECT_EQ(engine.callsOf("create").size(), 1u);
    const auto names = ids();
    EXPECT_EQ(std::count(names.begin(), names.end(), "onStartLoading"), 2);
}

TEST_F(ZentaPlayerControllerTest, ViewsAttachAndTheNewestRenders) {
    make();
    player->attachController(1);
    player->attachController(2);
    player->detachController(2);
    player->detachController(1);
    std::vector<std::string> names;
    for (const auto& s : seen) names.push_back(s.id);
    // Attaching 1 and 2 gives two events. Detaching 2 makes 1 the newest again and gives the
    // third, and detaching 1 leaves no view to announce. No drain is needed before the check, so
    // these events arrive at once.
    EXPECT_EQ(names, (std::vector<std::string>(3, "onAttach")));
    EXPECT_TRUE(player->attachedHashes().empty());
    toolkit::drainPosted();
}

TEST_F(ZentaPlayerControllerTest, FullScreenScenesAndLifecycle) {
    make();
    start();
    player->controller()->enterFullScreen();
    player->controller()->enterFullScreen();
    toolkit::drainPosted();
    // Entering twice leaves a single scene; a duplicate would need two exits.
    EXPECT_EQ(player->sceneHandler().scenes(), std::vector<int>{1000});
    player->controller()->sendEvent({"onFullScreenHide", std::nullopt});
    toolkit::drainPosted();
    // The scene outlives the hide event by 800 ms: still usable at 799, gone at 800.
    testenv::clock().advance(799);
    EXPECT_TRUE(player->sceneHandler().canUse());
    testenv::clock().advance(1);
    EXPECT_FALSE(player->sceneHandler().canUse());

    player->didChangeAppLifecycleState(AppLifecycleState::inactive);
    toolkit::drainPosted();
    EXPECT_FALSE(player->isPlaying());
    // Returning to the app resumes playback because it was the lifecycle change that had paused
    // it.
    player->didChangeAppLifecycleState(AppLifecycleState::resumed);
    toolkit::drainPosted();
    EXPECT_TRUE(player->isPlaying());
    player->pause();
    player->didChangeAppLifecycleState(AppLifecycleState::paused);
    player->didChangeAppLifecycleState(AppLifecycleState::resumed);
    toolkit::drainPosted();
    // Here pause() was called before the app left the foreground, so coming back must not start
    // playback.
    EXPECT_FALSE(player->isPlaying());
}

TEST_F(ZentaPlayerControllerTest, RegistersTheDanmakuControllerAndItsViews) {
    make();
    ASSERT_NE(player->barrageController(), nullptr);
    EXPECT_EQ(player->getZentaController("widgetBarrage"), player->barrageController());
    EXPECT_EQ(player->barrageController()->barrageConfig().barrageSwitch, false);
    EXPECT_EQ(player->barrageController()->barrageConfig().maxBulletHeight, 25);
    EXPECT_EQ(player->extendConfig().belowExtendConfigs.size(), 1u);
    EXPECT_EQ(player->extendConfig().upExtendConfigs.at(0).kind, "BarrageSettingPanel");
    start();
    const auto danmaku = player->barrageController();
    testenv::waitFor(player->destroy());
    EXPECT_TRUE(player->extendConfig().belowExtendConfigs.empty());
    // Destroying removed the registered view. Starting again puts it back once, with the same
    // danmaku controller as before.
    start();
    EXPECT_EQ(player->barrageController(), danmaku);
    EXPECT_EQ(player->extendConfig().belowExtendConfigs.size(), 1u);
}

TEST_F(ZentaPlayerControllerTest, AParseSourceRecordsItsErrorAndNeverStarts) {
    VideoSource s = sourceFor("https://page");
    s.type = DataSourceType::qorv;
    make(s);
    // The error is in the store straight after construction, before any start.
    EXPECT_EQ(player->store().state().playerState, PlayerState::error);
    EXPECT_EQ(player->store().state().errorInfo, (ErrorInfo{ErrorType::vps, -2}));
    testenv::waitFor(player->startPlay());
    // The start completes quietly without creating an engine player.
    EXPECT_TRUE(engine.callsOf("create").empty());
    testenv::waitFor(player->destroy());
    toolkit::drainPosted();
    EXPECT_EQ(ids().back(), "onDestroy");
}

// A player dropped while it still waits for the engine's "initialized" (the process
// ends during a start) lets go of its engine player instead of keeping it for ever.
TEST_F(ZentaPlayerControllerTest, DroppedWhileStartingReleasesItsEnginePlayer) {
    make();
    auto started = probe::observe(player->startPlay());
    toolkit::drainPosted();
    // A QPointer turns null when its object is deleted, which lets the test see the release
    // without owning the player.
    const QPointer<VideoPlayerController> enginePlayer(player->controller());
    ASSERT_TRUE(enginePlayer);
    ASSERT_FALSE(started->done) << "still waiting for the engine";
    player.reset();
    toolkit::drainPosted();
    // The start has to end when its player goes away, since the clock does not move and no engine
    // event will complete it.
    EXPECT_TRUE(started->done);
    EXPECT_FALSE(enginePlayer) << "the start still holds the engine player";
    // The engine's load timer has not run out, so work is still pending here and the test says so.
    testenv::expectPendingAtEnd();
}
