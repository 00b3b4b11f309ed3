/*
 * Tests how the player store turns dispatched actions into state and statistics records. The
 * fixture dispatches an InitAction with a source, then sends named events through stat(), which
 * adds a recording observer and the current player value to each. Time comes from a test clock
 * moved with at(), so play and load times are exact. Results are read in two places: the running
 * StatInfo in the state, and the start, stop, click and performance records that reached the
 * observer.
 */
#include "vell_video_plugin/store/player_store.h"

#include <gtest/gtest.h>

#include "tests/support/test_env.h"
#include "tests/vell_video_plugin/support/kit_test_support.h"
#include "toolkit/time/clock.h"

using namespace vell;
using testkit::field;
using testkit::sourceFor;
using toolkit::Json;

namespace {

// Keeps what it receives in order of arrival, so tests can check the number of records as well as
// their content.
struct RecordingStatObserver : VideoStatObserver {
    std::vector<StatRecord> starts, stops, clicks;
    std::vector<Json> performance;
    void onStartStat(const StatRecord& r) override { starts.push_back(r); }
    void onStopStat(const StatRecord& r) override { stops.push_back(r); }
    void onClickStat(const StatRecord& r) override { clicks.push_back(r); }
    void onPerformanceStat(const Json& r) override { performance.push_back(r); }
};

// Keys in the record's own order, which lets a test pin down the order of the fields and not just
// their presence.
std::vector<std::string> keys(const StatRecord& r) {
    std::vector<std::string> out;
    for (const auto& kv : r) out.push_back(kv.first);
    return out;
}

class PlayerStoreTest : public ::testing::Test {
protected:
    // The members below are initialised before this body runs, so the store exists and t0 is
    // already taken when the first action is dispatched.
    PlayerStoreTest() {
        source.url = "https://h/v.mp4";
        source.start = 3;
        source.autoPlay = true;
        store->dispatch(InitAction{source, std::make_shared<StatInfo>()});
        // Sent along with each event by stat(); the 60-second duration and the 640×360 size
        // reappear in the records as video_dur, video_width and video_height.
        value.duration = milliseconds(60000);
        value.size = Size{640, 360};
    }
    // An event as the player controller hands it on: with the statistics observer.
    void stat(const std::string& id, EventData data = {}, std::optional<ErrorInfo> error = std::nullopt) {
        // The observer travels inside the event data, not in the store. It is stored as a pointer
        // to the base type, VideoStatObserver, not to the recording type.
        data.set("statObserver", std::shared_ptr<VideoStatObserver>(observer));
        store->dispatch(StatAction{{id, std::move(data)}, error, value});
    }
    void progress(std::int64_t positionMs) {
        EventData d;
        d.set("position", Json(positionMs));
        stat("onProgressUpdate", std::move(d));
    }
    // Takes a time counted from t0, not a step: at(1000) followed by at(1300) advances the clock
    // by 300 ms. Calls within a test therefore have to go upwards.
    void at(std::int64_t ms) { testenv::clock().advance(ms - (toolkit::Clock::nowMs() - t0)); }
    const StatInfo& info() const { return *store->state().statInfo; }

    std::int64_t t0 = toolkit::Clock::nowMs();
    std::unique_ptr<PlayerStore> store = createPlayerStore();
    std::shared_ptr<RecordingStatObserver> observer = std::make_shared<RecordingStatObserver>();
    VideoSource source;
    VideoPlayerValue value;
};

}  // namespace

// A pause reported after a failure must leave both the error state and its details in place; a
// start clears both.
TEST_F(PlayerStoreTest, AnErrorIsNotHiddenByAPauseButByAStart) {
    store->dispatch(PlayerStateAction{PlayerState::error, ErrorInfo{ErrorType::player, 5}});
    store->dispatch(PlayerStateAction{PlayerState::paused, std::nullopt});
    EXPECT_EQ(store->state().playerState, PlayerState::error);
    EXPECT_EQ(store->state().errorInfo, (ErrorInfo{ErrorType::player, 5}));
    store->dispatch(PlayerStateAction{PlayerState::started, std::nullopt});
    EXPECT_EQ(store->state().playerState, PlayerState::started);
    EXPECT_FALSE(store->state().errorInfo.has_value());
}

TEST_F(PlayerStoreTest, PlayTimeAddsTheTimeBetweenProgressEventsAndUntilAPause) {
    // The first progress event only sets the starting point, so the second before it is not
    // counted. After that 300 + 300 ms pass between events and 100 ms until the pause, 700 in all.
    at(1000);
    progress(0);
    at(1300);
    progress(300);
    at(1600);
    progress(600);
    at(1700);
    stat("onPause");
    EXPECT_EQ(info().playTime, 700);
    // With the last progress time at zero, the next event is a new starting point: the 3300 ms up
    // to at(5000) are not added as play time.
    EXPECT_EQ(info().lastProgressTime, 0);
    EXPECT_EQ(info().currentPos, 600);
    at(5000);
    progress(700);
    EXPECT_EQ(info().playTime, 700);
}

TEST_F(PlayerStoreTest, StartRecordAfterLoadingAndInit) {
    stat("onStartLoading");
    EXPECT_EQ(store->state().shellState, ShellState::Video);
    at(250);
    stat("onInit");
    ASSERT_EQ(observer->starts.size(), 1u);
    // The source's start of 3 seconds is reported as 3000 ms, and load_time is the 250 ms between
    // onStartLoading and onInit. Sizes are written with one decimal, the other numbers without.
    EXPECT_EQ(observer->starts[0], (StatRecord{{"result", "1"},
                                               {"auto", "1"},
                                               {"play_pos", "3000"},
                                               {"code", "-2"},
                                               {"load_time", "250"},
                                               {"video_dur", "60000"},
                                               {"video_width", "640.0"},
                                               {"video_height", "360.0"},
                                               {"scr", "2"}}));
}

// An error's own code wins over the one for its type: a player error gives 199 without a code but
// 5 with code 5. An event with no error at all gives -1.
TEST_F(PlayerStoreTest, ErrorsGiveAFailedStartRecordWithTheirCode) {
    const struct {
        std::optional<ErrorInfo> error;
        const char* code;
    } cases[] = {
        {ErrorInfo{ErrorType::net, std::nullopt}, "100"},
        {ErrorInfo{ErrorType::vps, std::nullopt}, "101"},
        {ErrorInfo{ErrorType::player, std::nullopt}, "199"},
        {ErrorInfo{ErrorType::player, 5}, "5"},
        {std::nullopt, "-1"},
    };
    for (const auto& c : cases) {
        stat("onError", {}, c.error);
        // Each error adds a start record, so the last one belongs to the current case.
        EXPECT_EQ(field(observer->starts.back(), "code"), c.code);
        EXPECT_EQ(field(observer->starts.back(), "result"), "0");
        EXPECT_EQ(info().result, "0");
    }
}

// The stop record goes out on completion, and the destroy that follows must not send a second one.
// Play time is the 300 ms between the two progress events, although the position is near 59
// seconds.
TEST_F(PlayerStoreTest, CompletionGivesOneStopRecordAndDestroyResetsTheRecord) {
    stat("onStartLoading");
    stat("onInit");
    at(1000);
    progress(59000);
    at(1300);
    progress(59300);
    stat("onComplete");
    stat("onDestroy");
    ASSERT_EQ(observer->stops.size(), 1u);
    const auto& r = observer->stops[0];
    EXPECT_EQ(keys(r), (std::vector<std::string>{"auto", "play_pos", "video_dur", "play_tm", "loop",
                                                 "list_play_tm", "start_time", "complete", "video_width",
                                                 "video_height", "scr", "result"}));
    EXPECT_EQ(field(r, "result"), "0");
    EXPECT_EQ(field(r, "complete"), "1");
    EXPECT_EQ(field(r, "play_tm"), "300");
    EXPECT_EQ(field(r, "start_time"), std::to_string(t0));
    // The destroy has reset the running record, while the values above were checked on the
    // observer's copy. The 300 ms survive in the scene map, under the default scene.
    EXPECT_EQ(info().complete, "2");
    EXPECT_EQ(info().duration, 0);
    EXPECT_EQ(info().loadStartTime, 0);
    EXPECT_EQ(store->state().shellState, ShellState::Init);
    EXPECT_EQ(info().playTimeSceneMap.at("default"), 300);
}

TEST_F(PlayerStoreTest, DestroyBeforeTheEndGivesAStopRecordOfTheAbort) {
    stat("onInit");
    stat("onDestroy");
    ASSERT_EQ(observer->stops.size(), 1u);
    // An abort is told from a completed play by two fields: result 2 and complete 0, against 0 and
    // 1 after onComplete.
    EXPECT_EQ(field(observer->stops[0], "result"), "2");
    EXPECT_EQ(field(observer->stops[0], "complete"), "0");
}

TEST_F(PlayerStoreTest, AnImplausiblePlayTimeReportsTheDuration) {
    stat("onInit");
    // Set directly, as reaching it through events would take 25 hours of clock time. The record
    // falls back to the 60000 ms duration of the video.
    store->mutableState().statInfo->playTime = 90'000'000;
    stat("onDestroy");
    EXPECT_EQ(field(observer->stops.at(0), "play_tm"), "60000");
}

TEST_F(PlayerStoreTest, NoStopRecordWithoutAKnownDuration) {
    stat("onDestroy");  // never initialised: the record has no duration
    EXPECT_TRUE(observer->stops.empty());
}

TEST_F(PlayerStoreTest, ScenesSplitThePlayTime) {
    // The 5000 ms played so far are booked to the scene being left, "default"; "float" becomes
    // current but has no entry yet.
    store->mutableState().statInfo->playTime = 5000;
    EventData d;
    d.set("scene", Json("float"));
    stat("onContinue", std::move(d));
    EXPECT_EQ(info().playTimeSceneMap, (std::map<std::string, std::int64_t>{{"default", 5000}}));
    EXPECT_EQ(info().lastPlayTime, 5000);
    EXPECT_EQ(info().currentScene, "float");
}

TEST_F(PlayerStoreTest, ClicksPerformanceScreenAndLoop) {
    // Gives the click its position: play_pos comes from the last progress event, not from the
    // click's own data.
    progress(4200);
    EventData click;
    click.set("result", Json("play"));
    stat("onPanelClick", std::move(click));
    EXPECT_EQ(observer->clicks.at(0), (StatRecord{{"play_pos", "4200"}, {"result", "play"}}));
    EventData perf;
    perf.set("values", Json{{"fps", 30}});
    stat("onStat", std::move(perf));
    // Without "values" the event gives no performance record, so the list below still holds one
    // entry.
    stat("onStat");
    EXPECT_EQ(observer->performance, (std::vector<Json>{Json{{"fps", 30}}}));
    stat("onEnterFullScreen");
    EXPECT_EQ(info().screen, "1");
    stat("onExitFullScreen");
    // Leaving full screen returns to 2, the same value that the start record carries as scr when
    // full screen was never entered.
    EXPECT_EQ(info().screen, "2");
    stat("onLoop");
    EXPECT_EQ(info().loop, 2);
}

// No InitAction is dispatched here. The shell state still follows the event, but the load start
// time stays unset, so statistics begin only once a source is known.
TEST(PlayerStoreWithoutSource, StatisticsWaitForASource) {
    auto store = createPlayerStore();
    store->dispatch(StatAction{{"onStartLoading", std::nullopt}, std::nullopt, std::nullopt});
    EXPECT_EQ(store->state().shellState, ShellState::Video);
    EXPECT_FALSE(store->state().statInfo->loadStartTime.has_value());
    store->dispatch(PlayerValueAction{VideoPlayerValue::erroneous("x")});
    EXPECT_EQ(store->state().playerValue->errorDescription, "x");
}
