/*
 * Runs the audio window's logic against a fake cloud, a fake shell and a simulated engine. Loading
 * a file fills the store with its record and play list; starting it also creates an engine player,
 * attaches the observer and lets the engine prepare. Tests then click, seek, pause or reach the
 * end, and read the outcome from the store, the engine's call log and the messages sent to the
 * shell. Timers follow the test clock, but cloud replies arrive through real events, so switches
 * are awaited before their results are checked.
 */
#include "pelk_video_paly/store/effects/audio_manager.h"

#include <gtest/gtest.h>

#include "high_available/events.h"
#include "high_available/performance.h"
#include "pelk_video_paly/apis/cloud_api.h"
#include "pelk_video_paly/apis/request_service.h"
#include "pelk_video_paly/bridge/bridge.h"
#include "pelk_video_paly/bridge/inbound_handlers.h"
#include "pelk_video_paly/config/config.h"
#include "pelk_video_paly/stat/event_bus.h"
#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/store/audio_actions.h"
#include "pelk_video_paly/store/effects/audio_info.h"
#include "pelk_video_paly/store/effects/kestel_controller.h"
#include "plugins/sim_engine/sim_engine.h"
#include "tests/pelk_video_paly/support/cloud_env.h"
#include "tests/pelk_video_paly/support/fake_shell.h"
#include "tests/support/test_env.h"
#include "tests/support/wait_for.h"
#include "tests/toolkit/window/recording_window_host.h"
#include "toolkit/window/window_manager.h"
#include "vell_video_plugin/core/zenta_player_controller.h"

using toolkit::Json;

namespace {

// The error records the monitor receives.
class AudioErrorLog : public ha::EventSubscriber {
public:
    void onReceivedEvent(const std::shared_ptr<ha::BaseEvent>& event) override {
        // Other event kinds fail the cast and are skipped. Types are kept in order of arrival, so
        // tests can compare the whole list.
        if (auto* e = dynamic_cast<const ha::ExceptionEvent*>(event.get())) types.push_back(e->type);
    }
    std::vector<std::string> types;
};

pelk::MediaSource audioSource(const std::string& fid, const std::string& mode = "normal") {
    pelk::MediaSource source;
    source.playerId = "p-audio";
    source.isAudio = true;
    source.type = "cloud";
    source.subType = "audio";
    source.from = "list";
    source.fid = fid;
    // The name follows from the fid, so "album_c" gives "album_c.m4a", which is also the title
    // expected in the audio_play statistic.
    source.fileName = fid + ".m4a";
    source.audioMode = mode;
    return source;
}

std::vector<std::string> playListFids() {
    std::vector<std::string> fids;
    // An entry without a fid becomes "?", which makes the list comparison fail visibly instead of
    // throwing.
    for (const auto& entry : pelk::store().state().audio.playList) fids.push_back(entry.fid.value_or("?"));
    return fids;
}

// The audio window against the fake cloud and the simulated engine.
class AudioWindow : public ::testing::Test {
protected:
    void SetUp() override {
        cloud.installFixtures();
        // The shell and the request service get different cookies, so the header test can tell
        // which of them was passed to the engine.
        cloud.shell->cookieText = "login=shell-secret";
        pelk::service().setCookies(cloud.server.baseUrl(), "sess=abc");
        // The log is static and outlives each fixture, so records left by an earlier test have to
        // be cleared here.
        errors->types.clear();
        ha::Performance::instance().eventCenter().subscribe(errors.get(), {typeid(ha::ExceptionEvent)});
        // The length is in milliseconds: 5000000 is 5000 seconds, long enough for the resume
        // position of 3000 seconds used below.
        engine.setMedia({.durationMs = 5000000});
    }
    void TearDown() override {
        // The result of destroy is held while posted work and one second of test time run, so the
        // shutdown can proceed while the fixture's members still exist.
        auto end = probe::observe(pelk::kestelController().destroy());
        toolkit::drainPosted();
        testenv::clock().advance(1000);
        shell.answerAll();
    }

    // Loads the file the way the window's start does, without the engine.
    void load(const std::string& fid, const std::string& mode = "normal") {
        const auto source = audioSource(fid, mode);
        // The play list is requested in normal mode only, which is why the table below expects two
        // listing calls there and none in simple mode.
        pelk::store().dispatch(pelk::UpdateAudioPlayerInfoAction{
            .playerId = source.playerId, .requestPlaylist = mode == "normal", .audioMode = mode});
        auto loaded = testenv::runOnCloud(pelk::audioManager().initializeAudioInfo(source));
        ASSERT_TRUE(loaded->succeeded());
    }

    // The window's start: the player is created, observed and prepared.
    void start(pelk::MediaSource source) {
        pelk::store().dispatch(
            pelk::UpdateAudioPlayerInfoAction{.playerId = source.playerId,
                                              .requestPlaylist = source.audioMode == "normal",
                                              .audioMode = source.audioMode});
        auto created = testenv::runOnCloud(pelk::audioManager().createAudio(source));
        ASSERT_TRUE(created->succeeded());
        // Success of the task isn't enough: a file that can't be played completes normally with
        // false, so the value has to be checked as well.
        ASSERT_TRUE(*created->value);
        pelk::audioManager().observer();
        prepare();
    }
    void start(const std::string& fid, const std::string& mode = "normal") { start(audioSource(fid, mode)); }

    // Lets the engine load the current source and play a little.
    void prepare() {
        // Posted work is drained before the clock moves and again afterwards, because timers that
        // fire may post more work.
        toolkit::drainPosted();
        testenv::clock().advance(100);
        toolkit::drainPosted();
        ASSERT_TRUE(pelk::audioManager().isPrepared());
    }

    // Needs a player to have been created, since the last texture id is dereferenced. After a
    // switch it refers to the new player, not the earlier one.
    const plugins::SimEngine::Player& player() { return *engine.player(*engine.lastTextureId()); }

    // Where the current engine player was started: the kit seeks there once prepared.
    std::int64_t startedAtMs() {
        // Takes the first seek recorded for the newest texture, so later seeks by the user don't
        // alter the answer. With no seek at all the player began at the start, hence 0.
        for (const auto& call : engine.callsOf("seekTo"))
            if (call.arguments.value("textureId", std::int64_t{-1}) == *engine.lastTextureId())
                return call.arguments.value("location", std::int64_t{-1});
        return 0;
    }

    // The media file the engine plays, without the address's query.
    std::string playing() {
        const auto& uri = player().uri;
        // Cuts the query first and then the server's base address, leaving for example
        // "/media/album_c.m4a". Without a query, find returns npos and the whole address is kept.
        return uri.substr(0, uri.find('?')).substr(cloud.server.baseUrl().size());
    }

    // Runs a switch that waits on the fake cloud until the engine has its new source.
    void settleSwitch(const std::string& fileName) {
        // Waits on real events because the reply comes from the fake server. The assertion after
        // it reports the file actually playing if the wait runs out.
        testenv::detail::settleOnRealEvents([&] { return playing() == "/media/" + fileName; }, 10000);
        ASSERT_EQ(playing(), "/media/" + fileName);
        prepare();
    }

    std::vector<Json> others(const std::string& arg1) {
        std::vector<Json> out;
        for (const auto& s : shell.sent()) {
            // The message nests two data objects: the outer one carries arg1 and the inner one the
            // parameters that are returned.
            if (s.message.value("event", "") == "fact.others" && s.message["data"]["arg1"] == arg1)
                out.push_back(s.message["data"]["data"]);
        }
        return out;
    }
    std::vector<Json> sent(const std::string& event) {
        std::vector<Json> out;
        for (const auto& s : shell.sent())
            if (s.message.value("event", "") == event) out.push_back(s.message["data"]);
        return out;
    }
    std::vector<Json> clicks(const std::string& arg1) {
        std::vector<Json> out;
        for (const auto& d : sent("fact.click"))
            if (d["arg1"] == arg1) out.push_back(d["data"]);
        return out;
    }
    std::vector<Json> baseParamsWith(const std::string& key) {
        std::vector<Json> out;
        // Collects the key's value from each report that contains it, in sending order. The back
        // is therefore the latest value, and the full list shows how a counter grew.
        for (const auto& d : sent("fact.baseParams"))
            if (d["data"].contains(key)) out.push_back(d["data"][key]);
        return out;
    }

    plugins::SimEngine engine;
    testenv::FakeShell shell;
    testenv::CloudEnv cloud;
    // Lives past the monitor, which keeps a plain pointer to it until the test's end.
    static inline auto errors = std::make_shared<AudioErrorLog>();
};

// --- play list ---

TEST_F(AudioWindow, ThePlayListIsBuiltFromTheHalvesBesideTheCurrentFile) {
    struct Case {
        const char* fid;
        const char* mode;
        std::vector<std::string> list;
        int idx;
        // True when there is no earlier item to go to: index 0 gives true, while index 2 or 4 of
        // five gives false.
        bool isPrev;
        // The counterpart at the other end: index 4 of five gives true and index 2 gives false. A
        // list of one item has both flags set.
        bool isNext;
        std::vector<std::string> errorTypes;
    };
    const std::vector<std::string> all = {"album_a", "album_b", "album_c", "album_d", "album_e"};
    const Case cases[] = {
        {"album_c", "normal", all, 2, false, false, {}},
        {"album_e", "normal", all, 4, false, true, {}},
        // A half that the service refuses: the current file alone.
        {"album_a", "normal", {"album_a"}, 0, true, true, {}},
        // Halves that do not meet at the current file: the current file alone, logged.
        {"album_d", "normal", {"album_d"}, 0, true, true, {"unknow"}},
        // Halves that are both empty: not even the current file is listed.
        {"album_b", "normal", {"album_b"}, 0, true, true, {"unknow"}},
        // The shell shows its own controls: no listing is asked for.
        {"album_c", "simple", {"album_c"}, 0, true, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.fid) + " " + c.mode);
        // All cases share one fixture, so the store is replaced before each load to keep the
        // previous list and index out of the result.
        pelk::store().mutableState() = pelk::AppState{};
        errors->types.clear();
        // The server's request log keeps growing over the loop, so each case compares against the
        // count taken before its own load.
        const auto listingsBefore = cloud.server.requestsTo("/1/clouddrive/file/advanced_preview").size();
        load(c.fid, c.mode);
        const auto& audio = pelk::store().state().audio;
        EXPECT_EQ(playListFids(), c.list);
        EXPECT_EQ(audio.idx, c.idx);
        EXPECT_EQ(audio.isPrev, c.isPrev);
        EXPECT_EQ(audio.isNext, c.isNext);
        EXPECT_EQ(errors->types, c.errorTypes);
        EXPECT_EQ(pelk::store().state().video.fid, c.fid);
        EXPECT_EQ(cloud.server.requestsTo("/1/clouddrive/file/advanced_preview").size() - listingsBefore,
                  std::string(c.mode) == "normal" ? 2u : 0u);
        EXPECT_EQ(baseParamsWith("play_list_size").back(), c.list.size());
    }
}

TEST_F(AudioWindow, AFileThatCannotBeReadLoadsNothingAndIsLogged) {
    // The shipped default record has no duration: the resume rule cannot be applied.
    auto loaded = testenv::runOnCloud(pelk::audioManager().initializeAudioInfo(audioSource("sample")));
    ASSERT_TRUE(loaded->succeeded());
    // The load reports an unusable record as a completed task holding false, with the reason going
    // to the error log and no list stored.
    EXPECT_FALSE(*loaded->value);
    EXPECT_TRUE(pelk::store().state().audio.playList.empty());
    EXPECT_EQ(errors->types, std::vector<std::string>{"unknow"});

    // Replaces the play route for the rest of the test. A refusal by the service is logged as
    // "HTTPError", unlike the "unknow" logged above.
    cloud.server.route("GET", "/1/clouddrive/file/audioplay", [](const fake_cloud::HttpRequest&) {
        return fake_cloud::HttpAnswer::json(R"({"status":403,"code":31001,"message":"denied"})", 403);
    });
    errors->types.clear();
    auto refused = testenv::runOnCloud(pelk::audioManager().initializeAudioInfo(audioSource("album_c")));
    ASSERT_TRUE(refused->succeeded());
    EXPECT_FALSE(*refused->value);
    EXPECT_EQ(errors->types, std::vector<std::string>{"HTTPError"});

    auto withoutFid = pelk::audioManager().initializeAudioInfo(pelk::MediaSource{});
    // A source without a fid is different from a failed load: the task itself fails with a
    // TypeError.
    EXPECT_THROW(testenv::waitFor(std::move(withoutFid)), toolkit::TypeError);
}

// An audio reply names only web addresses for the engine: anything else creates no player.
TEST_F(AudioWindow, AnAudioAddressThatIsNotAWebAddressNeverReachesTheEngine) {
    const auto answerWith = [this](const std::string& url) {
        // The address is captured by value because the handler runs later, after this helper has
        // returned.
        cloud.server.route("GET", "/1/clouddrive/file/audioplay", [url](const fake_cloud::HttpRequest&) {
            const Json data{{"fid", "album_c"},
                            {"file_name", "x.m4a"},
                            {"pdir_fid", "album_dir"},
                            {"category", 2},
                            {"file_type", 1},
                            {"size", 48000},
                            {"format_type", "audio/mp4"},
                            {"duration", 300},
                            {"file_source", "cloud"},
                            {"last_play_info", {{"time", 0}}},
                            {"audio_url", url},
                            {"event_extra", {{"play_progress", 0}}}};
            return fake_cloud::HttpAnswer::json(Json{{"status", 200}, {"code", 0}, {"data", data}}.dump());
        });
    };
    const std::string refused[] = {"file:///etc/passwd", "/etc/passwd",       "av://lavfi:sine",
                                   "lavfi://sine",       "edl:///etc/passwd", "memory://#EXTM3U"};
    for (const auto& url : refused) {
        SCOPED_TRACE(url);
        answerWith(url);
        auto created = testenv::runOnCloud(pelk::audioManager().createAudio(audioSource("album_c")));
        ASSERT_TRUE(created->succeeded());
        EXPECT_FALSE(*created->value);
        // The engine's call log covers the whole loop, so a single create for any of the addresses
        // would make this and the following rounds fail.
        EXPECT_TRUE(engine.callsOf("create").empty());
    }
    // The same reply with a web address plays.
    answerWith(cloud.server.baseUrl() + "/media/album_c.m4a");
    start("album_c");
    EXPECT_EQ(player().uri, cloud.server.baseUrl() + "/media/album_c.m4a");
}

TEST(AudioResumeRule, ATimeTooCloseToTheEndStartsFromZero) {
    struct Case {
        std::int64_t duration;
        std::int64_t time;
        std::int64_t expected;
    };
    // The pairs fix how many seconds must remain for the time to be kept: 5 up to a duration of
    // 500, 10 up to 1000, 30 up to 3600 and 60 beyond. For 501, time 491 leaves 10 and stays,
    // while 492 leaves 9 and becomes 0.
    const Case cases[] = {
        {300, 296, 0},      {300, 295, 295}, {500, 495, 495},  {501, 492, 0},   {501, 491, 491},
        {1000, 991, 0},     {1001, 972, 0},  {1001, 971, 971}, {3600, 3571, 0}, {3601, 3542, 0},
        {3601, 3541, 3541}, {4, 3, 0},       {4, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.duration) + "/" + std::to_string(c.time));
        pelk::AudioRequestData record;
        record.duration = c.duration;
        record.lastPlayInfo.time = c.time;
        pelk::applyAudioResumeRule(record);
        EXPECT_EQ(record.lastPlayInfo.time, c.expected);
    }
    pelk::AudioRequestData withoutDuration;
    withoutDuration.lastPlayInfo.time = 3;
    // A missing duration or time throws instead of counting as zero, which is what makes the load
    // of such a record fail.
    EXPECT_THROW(pelk::applyAudioResumeRule(withoutDuration), toolkit::TypeError);
    pelk::AudioRequestData withoutTime;
    withoutTime.duration = 300;
    EXPECT_THROW(pelk::applyAudioResumeRule(withoutTime), toolkit::TypeError);
}

// --- the player ---

TEST_F(AudioWindow, ThePlayerIsCreatedForTheFileWithHeadersScopedToItsAddress) {
    auto source = audioSource("album_c");
    // The position is text in seconds and its fraction is dropped: "7.9" becomes 7 seconds, seen
    // below as a seek to 7000 milliseconds.
    source.position = "7.9";
    start(source);
    EXPECT_EQ(player().uri,
              cloud.server.baseUrl() + "/media/album_c.m4a?auth_key=1700000000-0-0-abc&sign=secret");
    const Json headers = player().createArgs["headers"];
    EXPECT_EQ(headers["cookie"], "sess=abc");
    EXPECT_EQ(headers["referer"], pelk::Config::pelkUrl());
    EXPECT_EQ(player().options.at("rw.instance.enable_audio_mode"), "1");
    // The first three values are the source's type, subType and from fields, so a change in
    // audioSource has to be repeated here.
    EXPECT_EQ(player().options.at("rw.instance.add_stat"),
              "b_type=cloud&b_stype=audio&b_from=list&b_module=8");
    EXPECT_EQ(startedAtMs(), 7000);
    EXPECT_EQ(others("audio_play"), (std::vector<Json>{{{"fid", "album_c"}, {"title", "album_c.m4a"}}}));
    // The engine gets the signed address; statistics only its path.
    EXPECT_EQ(baseParamsWith("audio_url"), std::vector<Json>{cloud.server.baseUrl() + "/media/album_c.m4a"});
}

TEST_F(AudioWindow, TheServiceProgressIsTheStartWhenTheShellAsksForIt) {
    auto source = audioSource("album_c");
    // With this flag the start comes from the saved progress in the cloud's record, 120 seconds
    // for this file, instead of a position in the source.
    source.cloudPos = true;
    start(source);
    EXPECT_EQ(startedAtMs(), 120000);
}

TEST_F(AudioWindow, CompletionMovesToTheNextItemFromItsStart) {
    start("album_c");
    engine.reachEnd(*engine.lastTextureId());
    toolkit::drainPosted();
    settleSwitch("album_d.m4a");
    const auto& audio = pelk::store().state().audio;
    EXPECT_EQ(audio.idx, 3);
    EXPECT_EQ(startedAtMs(), 0);
    EXPECT_EQ(baseParamsWith("continuously_count_auto"), std::vector<Json>{1});
    // Once for the completion, once for the switch.
    EXPECT_EQ(others("audio_stop").size(), 2u);
    // Automatic and clicked switches are counted under separate keys, so moving on by completion
    // must leave the clicked count unsent.
    EXPECT_TRUE(baseParamsWith("continuously_count").empty());
}

TEST_F(AudioWindow, TheLastItemEndsPaused) {
    start("album_e");
    const auto texture = *engine.lastTextureId();
    engine.reachEnd(texture);
    toolkit::drainPosted();
    testenv::clock().advance(2000);
    // A switch creates a new texture, so the same id after two more seconds shows that no further
    // item was loaded.
    EXPECT_EQ(*engine.lastTextureId(), texture);
    EXPECT_EQ(pelk::store().state().audio.playState, pelk::PlayState::pause);
    EXPECT_EQ(pelk::store().state().audio.idx, 4);
}

TEST_F(AudioWindow, ClicksAreThrottledAndAnAutomaticNextRightAfterOneIsDropped) {
    start("album_c");
    testenv::clock().advance(1500);
    // The current item: nothing.
    pelk::audioManager().handleToggleDataSource(2);
    EXPECT_TRUE(others("audio_stop").empty());

    // More than a second passes so that the next click is accepted. Of the two calls that follow
    // at the same instant, the first wins: index 4 is loaded and index 1 is ignored.
    testenv::clock().advance(1100);
    pelk::audioManager().handleToggleDataSource(4);
    pelk::audioManager().handleToggleDataSource(1);
    settleSwitch("album_e.m4a");
    EXPECT_EQ(pelk::store().state().audio.idx, 4);
    // The remembered time of a clicked item is kept when enough of it remains.
    EXPECT_EQ(startedAtMs(), 3000000);
    EXPECT_EQ(baseParamsWith("continuously_count"), std::vector<Json>{1});

    testenv::clock().advance(1100);
    pelk::audioManager().handleToggleDataSource(3);
    settleSwitch("album_d.m4a");
    // Too little of it remains: from the start.
    EXPECT_EQ(startedAtMs(), 0);
    EXPECT_EQ(baseParamsWith("continuously_count"), (std::vector<Json>{1, 2}));

    // The item ends within a second of the click: the automatic next is dropped.
    const auto texture = *engine.lastTextureId();
    const auto stops = others("audio_stop").size();
    engine.reachEnd(texture);
    toolkit::drainPosted();
    testenv::clock().advance(100);
    // Only the completion's own stop: a switch would have sent one more at once.
    EXPECT_EQ(others("audio_stop").size(), stops + 1);
    EXPECT_EQ(*engine.lastTextureId(), texture);
    EXPECT_EQ(pelk::store().state().audio.idx, 3);
    // The automatic count is sent although the switch itself is dropped, so this number alone
    // doesn't prove that another item was loaded.
    EXPECT_EQ(baseParamsWith("continuously_count_auto"), std::vector<Json>{1});
}

TEST_F(AudioWindow, ProgressIsReportedEverySevenSecondsWhilePlaying) {
    start("album_c");
    const auto reports = [&] { return cloud.server.requestsTo("/1/clouddrive/behavior/event/report"); };
    pelk::audioManager().pause();
    toolkit::drainPosted();
    // Two full periods of seven seconds pass while paused, so a timer that ignored the pause would
    // have reported twice by now.
    testenv::clock().advance(14000);

    pelk::kestelController().play();
    toolkit::drainPosted();
    // The count is taken while playing and before the report is due. The request adds a time-out
    // timer, and the return to this number shows that the exchange is over.
    const auto timers = testenv::clock().pendingTimers();
    testenv::clock().advance(7000);
    // Until the report has been answered and its time-out is gone.
    testenv::detail::settleOnRealEvents(
        [&] { return !reports().empty() && testenv::clock().pendingTimers() == timers; }, 10000);
    // Only the tick while playing: one sent while paused would have come first.
    ASSERT_EQ(reports().size(), 1u);
    const auto body = QString::fromUtf8(reports()[0].body);
    EXPECT_TRUE(body.contains("PLAY_AUDIO")) << body.toStdString();
    EXPECT_TRUE(body.contains("album_c")) << body.toStdString();
    EXPECT_EQ(clicks("audio_pause").size(), 1u);
}

TEST_F(AudioWindow, SimpleModeForwardsPlayerEventsWithThePositionGate) {
    start("album_c", "simple");
    testenv::clock().advance(3000);
    toolkit::drainPosted();
    // An update is forwarded only once the position has moved at least 500 milliseconds since the
    // last one sent, so each neighbouring pair is compared. The upper limit below is 3000 / 300,
    // fewer than ten messages.
    const auto progress = sent("player.onProgressUpdate");
    ASSERT_GE(progress.size(), 2u);
    for (std::size_t i = 1; i < progress.size(); ++i)
        EXPECT_GE(
            progress[i]["position"].get<std::int64_t>() - progress[i - 1]["position"].get<std::int64_t>(),
            500);
    EXPECT_LT(progress.size(), 3000u / 300u);
    EXPECT_EQ(progress.back()["type"], "audio");
    EXPECT_EQ(progress.back()["fid"], "album_c");
    EXPECT_EQ(progress.back()["playerId"], "p-audio");
    const auto prepared = sent("player.onPrepared");
    ASSERT_EQ(prepared.size(), 1u);
    EXPECT_EQ(prepared[0]["duration"], 5000000);
}

// Plays for the same three seconds as the simple mode test, so the missing messages come from the
// mode and not from too little playback.
TEST_F(AudioWindow, NormalModeKeepsPlayerEventsFromTheShell) {
    start("album_c");
    testenv::clock().advance(3000);
    EXPECT_TRUE(sent("player.onProgressUpdate").empty());
    EXPECT_TRUE(sent("player.onPrepared").empty());
}

TEST_F(AudioWindow, TheChosenSpeedCarriesOverToTheNextItem) {
    start("album_c");
    pelk::audioManager().handleSpeed(1.5);
    toolkit::drainPosted();
    EXPECT_DOUBLE_EQ(player().speed, 1.5);
    EXPECT_EQ(clicks("audio_speed").back()["speed_new"], 1.5);
    // Lets the click throttle expire, then switches. The new engine player must receive the speed
    // again, so both the player and the store are checked.
    testenv::clock().advance(1100);
    pelk::audioManager().handleToggleDataSource(3);
    settleSwitch("album_d.m4a");
    EXPECT_DOUBLE_EQ(player().speed, 1.5);
    EXPECT_DOUBLE_EQ(pelk::store().state().audio.speed, 1.5);
}

TEST_F(AudioWindow, VolumeIsKeptToOneDecimal) {
    start("album_c");
    pelk::audioManager().handleVolume(37.26);
    toolkit::drainPosted();
    EXPECT_EQ(clicks("audio_volume").back()["volume_new"], 37.3);
    // The click statistic uses the 0 to 100 scale and the engine 0 to 1: 37.26 is rounded to 37.3
    // and then passed on as 0.373.
    EXPECT_NEAR(player().volume, 0.373, 1e-9);
}

TEST_F(AudioWindow, ADraggedSeekShowsTheTargetAndSeeksWhenReleased) {
    start("album_c");
    // While dragging, only the displayed position changes. Playback goes on for a second without
    // overwriting 42, and neither a seek nor a statistic is sent.
    pelk::audioManager().seekTo(42, true);
    EXPECT_EQ(pelk::store().state().audio.playPos, 42);
    testenv::clock().advance(1000);
    toolkit::drainPosted();
    EXPECT_EQ(pelk::store().state().audio.playPos, 42);
    EXPECT_TRUE(engine.callsOf("seekTo").empty());
    EXPECT_TRUE(clicks("audio_seek").empty());

    pelk::audioManager().seekTo(42, false);
    toolkit::drainPosted();
    testenv::clock().advance(400);
    toolkit::drainPosted();
    EXPECT_EQ(engine.callsOf("seekTo").size(), 1u);
    // The target is in seconds and the engine counts milliseconds. The position may lie past 42000
    // because playback continues during the 400 milliseconds above.
    EXPECT_GE(engine.positionMs(*engine.lastTextureId()), 42000);
    EXPECT_EQ(clicks("audio_seek").size(), 1u);
    EXPECT_GE(pelk::store().state().audio.curPos, 42);
}

// What the shell sends to open a file in the window.
Json changeRequest(const std::string& fid, const std::string& playerId) {
    // Requests are made in simple mode, so opening a file this way lists that file alone and asks
    // the cloud for no listing.
    return Json{{"playerId", playerId}, {"type", "cloud"}, {"subType", "audio"},
                {"from", "list"},       {"fid", fid},      {"audioMode", "simple"}};
}

TEST_F(AudioWindow, AnotherFileFromTheShellLoadsIntoTheSamePlayer) {
    auto window = std::make_unique<testenv::RecordingWindowHost>();
    // The window manager takes ownership of the host, so this plain pointer is kept to read its
    // visibility at the end.
    auto* host = window.get();
    toolkit::windowManager().attach(std::move(window));
    start("album_c", "simple");
    const auto listings = cloud.server.requestsTo("/1/clouddrive/file/advanced_preview").size();
    // The same file at another position is no change.
    auto again = changeRequest("album_c", "p-audio");
    // Only the position differs from the file already playing. With the same fid and player id the
    // event must not trigger a load.
    again["position"] = "30";
    pelk::eventBus().emit("audioChanged", again);
    toolkit::drainPosted();
    EXPECT_EQ(playing(), "/media/album_c.m4a");

    // Remembers the controller so it can be compared after the switch: the new file replaces the
    // source but must keep this controller.
    const auto controller = pelk::kestelController().playerController;
    pelk::eventBus().emit("audioChanged", changeRequest("album_e", "p-audio2"));
    settleSwitch("album_e.m4a");
    EXPECT_EQ(pelk::kestelController().playerController, controller);
    EXPECT_EQ(pelk::store().state().audio.playerId, "p-audio2");
    EXPECT_EQ(playListFids(), std::vector<std::string>{"album_e"});
    EXPECT_EQ(cloud.server.requestsTo("/1/clouddrive/file/advanced_preview").size(), listings);
    EXPECT_EQ(startedAtMs(), 3000000);
    EXPECT_TRUE(host->visible);
}

}  // namespace
