/*
 * Drives the global playback controller against a simulated engine and checks what reaches that
 * engine, the shell and the event bus. Most tests create a player through the fixture, act on the
 * controller, run posted work and then read the engine's recorded calls or state. Time moves only
 * when a test advances the clock, so positions and delays are exact. The remaining tests cover
 * refused input, the behaviour without a player, and the shortening of addresses for crash
 * reports.
 */
#include "pelk_video_paly/store/effects/kestel_controller.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <any>

#include "pelk_video_paly/app_path.h"
#include "pelk_video_paly/stat/event_bus.h"
#include "pelk_video_paly/store/effects/crash_safe_url.h"
#include "pelk_video_paly/store/effects/kestel_environment.h"
#include "pelk_video_paly/utils/common_util.h"
#include "plugins/sim_engine/sim_engine.h"
#include "tests/pelk_video_paly/store/effects/recording_playback.h"
#include "tests/pelk_video_paly/support/fake_shell.h"
#include "tests/support/test_env.h"
#include "tests/support/wait_for.h"
#include "vell_video_plugin/core/zenta_player_controller.h"

using pelk::kestelController;
using toolkit::Json;

namespace {

// Stands in for the platform: the engine path is fixed, initAppPath finishes at once, and
// listeners are kept so that a test can count them and play the part of a network change.
class RecordingKestelEnvironment : public pelk::KestelEnvironment {
public:
    std::vector<std::function<void(const std::string&)>> listeners;
    // Empty unless a test sets it.
    std::string cachePath;
    std::string kestelPath() const override { return "/opt/engine/libkestel.so"; }
    toolkit::Task<void> initAppPath() override { co_return; }
    std::string kestelCachePath() const override { return cachePath; }
    void listenConnectivity(std::function<void(const std::string&)> listener) override {
        listeners.push_back(std::move(listener));
    }
};

class RecordingPreread : public pelk::InternelPlayCoreEventCallback {
public:
    // Has to be set before the object is handed to the controller, as the callback uses it without
    // a null check.
    std::vector<std::string>* log = nullptr;
    void onPlayerPreread(pelk::KestelController&) override { log->push_back("preread"); }
};

class KestelControllerTest : public ::testing::Test {
protected:
    plugins::SimEngine engine;
    testenv::FakeShell shell;
    std::shared_ptr<RecordingKestelEnvironment> environment = std::make_shared<RecordingKestelEnvironment>();
    std::shared_ptr<testenv::MapRemoteConfig> remote = std::make_shared<testenv::MapRemoteConfig>();

    // The medium lasts ten minutes, so the start positions used by the tests (up to 42 seconds)
    // lie well inside it.
    KestelControllerTest() {
        engine.setMedia({.durationMs = 600000});
        pelk::setKestelEnvironment(environment);
        pelk::setRemoteConfig(remote);
    }
    // The controller outlives each test, so its player is destroyed here. This has to happen in
    // the destructor's body, while the engine and shell members it talks to still exist.
    ~KestelControllerTest() override {
        if (kestelController().playerController) {
            auto end = probe::observe(kestelController().destroy());
            toolkit::drainPosted();
            testenv::clock().advance(1000);
        }
        shell.answerAll();
    }

    // The start is in seconds; the engine's seekTo takes milliseconds.
    pelk::PlayInfo playInfo(std::string url, std::int64_t start = 0) {
        pelk::PlayInfo info;
        info.url = std::move(url);
        info.start = start;
        info.headers = {{"cookie", "sess=abc"}, {"referer", "https://web/"}};
        return info;
    }
    pelk::MediaSource source() {
        pelk::MediaSource s;
        s.fid = "f1";
        s.fileName = "a.mp4";
        return s;
    }
    // Creation needs posted work to run and the clock to move, which is why it's observed and
    // driven here. On failure it records the error and returns null, so a test that uses the
    // player should check it. The hardware option "1" is there for a pending option to override.
    std::shared_ptr<vell::ZentaPlayerController> createAndInit(pelk::PlayInfo info) {
        auto created = probe::observe(
            kestelController().createVideo(source(), {{"rw.instance.ks_hwa_enable", "1"}}, info));
        toolkit::drainPosted();
        testenv::clock().advance(100);
        EXPECT_TRUE(created->succeeded());
        return created->succeeded() ? *created->value : nullptr;
    }
    // Dereferences without a check, so a player has to have been created first.
    const plugins::SimEngine::Player& enginePlayer() { return *engine.player(*engine.lastTextureId()); }
    // Turns each message into one line of event, eventId and arg1, leaving out absent parts, for
    // example "fact.others 12002 video_play".
    std::vector<std::string> shellEvents() {
        std::vector<std::string> out;
        for (const auto& s : shell.sent()) {
            const auto& data = s.message["data"];
            std::string name = s.message["event"].get<std::string>();
            if (data.contains("eventId")) name += " " + data["eventId"].get<std::string>();
            if (data.contains("arg1")) name += " " + data["arg1"].get<std::string>();
            out.push_back(name);
        }
        return out;
    }
};

// The empty address is refused after the start has been reported, so the two messages are sent
// although the engine never gets a create call.
TEST_F(KestelControllerTest, NoAddressCreatesNothingAfterTheStartStatistic) {
    auto created = testenv::waitFor(kestelController().createVideo(source(), {}, playInfo("")));
    EXPECT_FALSE(created);
    EXPECT_FALSE(kestelController().playerController);
    EXPECT_TRUE(engine.callsOf("create").empty());
    const std::vector<std::string> expected = {"fact.baseParams", "fact.others 12002 video_play"};
    EXPECT_EQ(shellEvents(), expected);
}

TEST_F(KestelControllerTest, CreationMergesPendingOptionsAddsTheCacheKeyAndReportsASafeAddress) {
    // No player exists yet, so both options wait in pendingOptions until the creation takes them
    // over and empties it.
    testenv::waitFor(kestelController().setOption("rw.instance.ks_hwa_enable", "0"));
    testenv::waitFor(kestelController().setOption("rw.instance.kestel_str", "opaque"));
    const std::string url = "https://user:pw@cdn.example/v/a.mp4?auth=SECRET#t=3";
    auto player = createAndInit(playInfo(url, 42));
    ASSERT_TRUE(player);
    EXPECT_EQ(kestelController().playerController, player);
    EXPECT_TRUE(kestelController().pendingOptions.empty());

    const auto& p = enginePlayer();
    // The pending "0" wins over the "1" passed by createAndInit.
    EXPECT_EQ(p.options.at("rw.instance.ks_hwa_enable"), "0");
    EXPECT_EQ(p.options.at("rw.instance.kestel_str"), "opaque");
    // The key is derived from the full address, including its query.
    EXPECT_EQ(p.options.at("rw.instance.cache_key"), pelk::CommonUtil::generateCacheKey(url));
    EXPECT_EQ(engine.kestelPath(), "/opt/engine/libkestel.so");
    ASSERT_EQ(engine.callsOf("seekTo").size(), 1u);
    // 42 seconds become 42000 milliseconds.
    EXPECT_EQ(engine.callsOf("seekTo")[0].arguments["location"], 42000);

    const auto crash = shell.requests("crash.addExtraParameter");
    ASSERT_EQ(crash.size(), 1u);
    // User name, password, query and fragment are gone: the crash report mustn't carry the
    // credentials or the auth value.
    EXPECT_EQ(crash[0]["data"]["value"], "https://cdn.example/v/a.mp4");
    EXPECT_EQ(shell.sent().back().message["data"]["arg1"], "play_success");
}

TEST_F(KestelControllerTest, EveryEngineEventReachesTheBusAfterThePrepareCallback) {
    std::vector<std::string> log;
    RecordingPreread preread;
    preread.log = &log;
    kestelController().eventCallback = &preread;
    for (const char* name : {"onInit", "onStart", "onProgressUpdate"}) {
        // Captures name by value, since the loop variable changes while the handlers stay
        // registered.
        pelk::EventBus::instance().on(name, [&log, name](const std::any&) { log.push_back(name); });
    }
    createAndInit(playInfo("https://cdn.example/a.mp4"));
    ASSERT_GE(log.size(), 3u);
    // For a name that never arrived this gives log.size(), so a result below the size means that
    // it did arrive.
    const auto at = [&](const std::string& id) {
        return std::find(log.begin(), log.end(), id) - log.begin();
    };
    // The callback comes immediately before onInit, with no other recorded event between them.
    EXPECT_EQ(at("preread") + 1, at("onInit"));
    EXPECT_LT(at("onStart"), static_cast<long>(log.size()));
    EXPECT_EQ(engine.globalOptions().at("rw.global.prune_cache_expired"), "180");
    // The controller holds a plain pointer to a local object, so it's cleared before preread goes
    // out of scope and the fixture destroys the player.
    kestelController().eventCallback = nullptr;
}

TEST_F(KestelControllerTest, NewSourceStartsAtTheCurrentWholeSecondOrTheGivenOne) {
    createAndInit(playInfo("https://cdn.example/a.mp4"));
    // Playback stands at about 5.9 seconds, which is cut to 5 and not rounded to 6, hence the 5000
    // below.
    testenv::clock().advance(5900);
    auto local = source();
    local.filePath = "/x/local.mkv";
    auto first = probe::observe(kestelController().setDataSource("/x/local.mkv", local, {}, {}));
    toolkit::drainPosted();
    testenv::clock().advance(100);
    ASSERT_TRUE(first->succeeded());
    EXPECT_EQ(enginePlayer().uri, "/x/local.mkv");
    EXPECT_EQ(engine.callsOf("seekTo").back().arguments["location"], 5000);

    // The last argument, 17, takes precedence over the current position and gives 17000.
    auto second = probe::observe(
        kestelController().setDataSource("https://cdn.example/b.mp4", source(), {}, {}, true, false, 17));
    toolkit::drainPosted();
    testenv::clock().advance(100);
    ASSERT_TRUE(second->succeeded());
    EXPECT_EQ(engine.callsOf("seekTo").back().arguments["location"], 17000);
    EXPECT_EQ(enginePlayer().options.at("rw.instance.cache_key"),
              pelk::CommonUtil::generateCacheKey("https://cdn.example/b.mp4"));
}

TEST_F(KestelControllerTest, OnlyWebAddressesAndTheShellsOwnFileReachTheEngine) {
    // Local paths and other schemes are mixed with one near miss: the last entry is a web address
    // apart from its capital scheme and trailing space.
    const std::string refused[] = {"file:///etc/passwd",       "/etc/passwd",           "av://lavfi:testsrc",
                                   "lavfi://testsrc",          "edl://%10%/etc/passwd", "memory://#EXTM3U",
                                   "HTTP://cdn.example/a.mp4 "};
    for (const auto& url : refused) {
        SCOPED_TRACE(url);
        // Without a player, a refused address gives a null result rather than an error.
        EXPECT_FALSE(testenv::waitFor(kestelController().createVideo(source(), {}, playInfo(url))));
        EXPECT_TRUE(engine.callsOf("create").empty());
    }
    createAndInit(playInfo("https://cdn.example/a.mp4"));
    for (const auto& url : refused) {
        SCOPED_TRACE(url);
        auto switched = probe::observe(kestelController().setDataSource(url, source(), {}, {}));
        toolkit::drainPosted();
        testenv::clock().advance(100);
        // With a player, the switch ends in an error. Checking done as well rules out a task that
        // is merely still waiting, and the old address has to stay in the engine.
        EXPECT_TRUE(switched->done && switched->error);
        EXPECT_EQ(enginePlayer().uri, "https://cdn.example/a.mp4");
    }
    // The file the shell named for the window still plays.
    auto local = source();
    // Removes the fid that source() sets, so the file is named by filePath alone, which equals the
    // address passed.
    local.fid.reset();
    local.filePath = "/x/local.mkv";
    auto switched = probe::observe(kestelController().setDataSource("/x/local.mkv", local, {}, {}));
    toolkit::drainPosted();
    testenv::clock().advance(100);
    ASSERT_TRUE(switched->succeeded());
    EXPECT_EQ(enginePlayer().uri, "/x/local.mkv");
}

TEST_F(KestelControllerTest, OnlySubtitleTextOrAFileOfTheSubtitleCacheReachesTheEngine) {
    QTemporaryDir cache;
    pelk::appPath().cachePath = cache.path().toStdString();
    // This name has to match the controller's folder letter for letter, because the accepted file
    // below is expected to lie in it.
    const auto folder = (cache.path() + "/cache_sbutitle").toStdString();
    QDir().mkpath(QString::fromStdString(folder));
    createAndInit(playInfo("https://cdn.example/a.mp4"));
    // Picks the subtitle option out of all setOption calls and parses its text, so the comparison
    // is of Json values and not of spelling.
    const auto addedSubtitles = [&] {
        std::vector<Json> out;
        for (const auto& call : engine.callsOf("setOption"))
            if (call.arguments.value("key", "") == "rw.instance.add_subtitle")
                out.push_back(Json::parse(call.arguments.value("value", "")));
        return out;
    };
    // Only a file directly in the folder counts: the folder itself, a subfolder, a path that
    // climbs out with "..", a relative name and the same file behind a scheme are all turned down,
    // as is an address that isn't text.
    const Json refused[] = {
        {{"subtitle_id", "a"}, {"subtitle_url", "/etc/passwd"}},
        {{"subtitle_id", "a"}, {"subtitle_url", folder + "/../../secret.srt"}},
        {{"subtitle_id", "a"}, {"subtitle_url", folder}},
        {{"subtitle_id", "a"}, {"subtitle_url", folder + "/inner/x.srt"}},
        {{"subtitle_id", "a"}, {"subtitle_url", "file://" + folder + "/x.srt"}},
        {{"subtitle_id", "a"}, {"subtitle_url", "av://lavfi:sine"}},
        {{"subtitle_id", "a"}, {"subtitle_url", "lavfi://sine"}},
        {{"subtitle_id", "a"}, {"subtitle_url", "edl://" + folder + "/x.srt"}},
        {{"subtitle_id", "a"}, {"subtitle_url", "memory://1\n00:00:01,000 --> 00:00:02,000\nx"}},
        {{"subtitle_id", "a"}, {"subtitle_url", "https://cdn.example/x.srt"}},
        {{"subtitle_id", "a"}, {"subtitle_url", "x.srt"}},
        {{"subtitle_id", "a"}, {"subtitle_url", ""}},
        {{"subtitle_id", "a"}, {"subtitle_url", 7}},
        // A subtitle's text does not make any address beside it acceptable.
        {{"subtitle_id", "a"}, {"subtitle_content", "hello"}, {"subtitle_url", "/etc/passwd"}},
        {{"subtitle_id", "a"}},
    };
    for (const auto& request : refused) {
        SCOPED_TRACE(request.dump());
        EXPECT_FALSE(kestelController().addSubtitle(request.dump()));
    }
    // Text that can't be parsed is answered with false, not with an exception.
    EXPECT_FALSE(kestelController().addSubtitle("not json"));
    EXPECT_TRUE(addedSubtitles().empty());

    // No file sub1_ep1.srt is created here, so acceptance depends on the path and not on the file
    // being there.
    const Json loaded[] = {
        {{"subtitle_id", "a"}, {"subtitle_url", folder + "/sub1_ep1.srt"}},
        {{"subtitle_id", "b"}, {"subtitle_content", "1\n00:00:01,000 --> 00:00:02,000\nhello\n"}},
    };
    for (const auto& request : loaded) EXPECT_TRUE(kestelController().addSubtitle(request.dump()));
    toolkit::drainPosted();
    // Equality with the whole list shows that the accepted requests arrive once, in order and
    // unchanged.
    EXPECT_EQ(addedSubtitles(), std::vector<Json>(std::begin(loaded), std::end(loaded)));

    // Without a known cache folder no file is one of its files.
    pelk::appPath().cachePath.reset();
    EXPECT_FALSE(kestelController().addSubtitle(loaded[0].dump()));
}

// The switch is read once per process, so each value of it gets its own case list.
TEST_F(KestelControllerTest, VolumeMapsTheUserScaleOntoTheEnginesWithTheMaxVolumeSwitchOn) {
    // Set before the player is created and the first volume is mapped, since a later change
    // wouldn't be noticed.
    remote->values["flutter_kestel_audio_max_volume_enable"] = true;
    createAndInit(playInfo("https://cdn.example/a.mp4"));
    // Up to 100 the volume is divided by 100. Above that the slope is 0.0075 per step: 150 gives 1
    // + 50 * 0.0075 = 1.375 and 200 gives 1.75. The value 100.5 is still divided, to 1.005, where
    // the slope would give 1.00375.
    for (const auto& [volume, engineVolume] : std::vector<std::pair<double, double>>{
             {100, 1.0}, {100.5, 1.005}, {150, 1.375}, {200, 1.75}, {0, 0}}) {
        SCOPED_TRACE(volume);
        kestelController().setVolume(volume);
        toolkit::drainPosted();
        EXPECT_DOUBLE_EQ(enginePlayer().volume, engineVolume);
    }
}

TEST_F(KestelControllerTest, VolumeMapsTheUserScaleOntoTheEnginesWithTheMaxVolumeSwitchOff) {
    createAndInit(playInfo("https://cdn.example/a.mp4"));
    // With the switch off, division by 100 holds above 100 too, so 150 gives 1.5 and not 1.375.
    for (const auto& [volume, engineVolume] : std::vector<std::pair<double, double>>{{150, 1.5}, {40, 0.4}}) {
        SCOPED_TRACE(volume);
        kestelController().setVolume(volume);
        toolkit::drainPosted();
        EXPECT_DOUBLE_EQ(enginePlayer().volume, engineVolume);
    }
}

TEST_F(KestelControllerTest, SmartPlayTogglesAtMostOncePer300Ms) {
    createAndInit(playInfo("https://cdn.example/a.mp4"));
    const auto pauses = [&] { return engine.callsOf("pause").size(); };
    // Pauses made during creation are counted first, so that only later ones matter.
    const auto before = pauses();
    kestelController().smartPlay();
    toolkit::drainPosted();
    testenv::clock().advance(200);
    // At 200 ms this call falls within the 300 ms and is ignored.
    kestelController().smartPlay();
    toolkit::drainPosted();
    EXPECT_EQ(pauses(), before + 1);
    testenv::clock().advance(200);
    // At 400 ms the call is accepted, although only 200 ms have passed since the ignored one: the
    // interval runs from the last accepted toggle. Playback resumes, so the pause count stays and
    // playing is true.
    kestelController().smartPlay();
    toolkit::drainPosted();
    testenv::clock().advance(100);
    EXPECT_EQ(pauses(), before + 1);
    EXPECT_TRUE(enginePlayer().playing);
}

TEST_F(KestelControllerTest, ConnectivityIsListenedToOnceAndSetsTheTablesOptions) {
    createAndInit(playInfo("https://cdn.example/a.mp4"));
    createAndInit(playInfo("https://cdn.example/b.mp4"));
    // Two creations register one listener; a second would set the options twice on each network
    // change.
    ASSERT_EQ(environment->listeners.size(), 1u);
    environment->listeners[0]("ethernet");
    toolkit::drainPosted();
    // Ethernet sets only the subtype, so the type key has to be absent rather than empty.
    EXPECT_EQ(engine.globalOptions().count("rw.global.connectivity_network_type"), 0u);
    EXPECT_EQ(engine.globalOptions().at("rw.global.connectivity_network_subtype"), "2");
    environment->listeners[0]("mobile");
    toolkit::drainPosted();
    EXPECT_EQ(engine.globalOptions().at("rw.global.connectivity_network_type"), "0");
}

TEST_F(KestelControllerTest, CacheFolderOptionUnlessRemotelyTurnedOff) {
    environment->cachePath = "/cache/kestel";
    // An explicit false turns the option off and also suppresses the log message.
    remote->values["video_player_opt_cache_dir"] = false;
    testenv::waitFor(kestelController().initKestelCachePath());
    EXPECT_EQ(engine.globalOptions().count("rw.global.cache_dir"), 0u);
    EXPECT_TRUE(shell.requests("sys.ulog").empty());

    // An absent value counts as on; this time the creation sets the folder without a direct call
    // to initKestelCachePath.
    remote->values.erase("video_player_opt_cache_dir");
    createAndInit(playInfo("https://cdn.example/a.mp4"));
    EXPECT_EQ(engine.globalOptions().at("rw.global.cache_dir"), "/cache/kestel");
    ASSERT_FALSE(shell.requests("sys.ulog").empty());
    EXPECT_EQ(shell.requests("sys.ulog")[0]["data"]["data"], "initKestelCachePath /cache/kestel");
}

TEST_F(KestelControllerTest, NoPlayerMeansZeroAndNothing) {
    EXPECT_EQ(kestelController().getPosition().count(), 0);
    EXPECT_EQ(kestelController().getDuration().count(), 0);
    EXPECT_EQ(kestelController().getMetaData(), "");
    // Without a player these two calls do nothing, whereas getOption, which has no value to give,
    // throws.
    kestelController().play();
    kestelController().setVolume(50);
    EXPECT_THROW(testenv::waitFor(kestelController().getOption("k")), std::logic_error);
    // None of the calls above may have reached the engine.
    EXPECT_TRUE(engine.calls().empty());
}

TEST(CrashSafeUrl, DropsQueryFragmentAndUserInfo) {
    // The port stays, as it's part of the host.
    EXPECT_EQ(pelk::crashSafeUrl("https://u:p@h.example:8443/a/b.mp4?sig=1&t=2#x"),
              "https://h.example:8443/a/b.mp4");
    EXPECT_EQ(pelk::crashSafeUrl("http://127.0.0.1:9/media/a.mp4"), "http://127.0.0.1:9/media/a.mp4");
    // Without a web scheme the text is left alone: a question mark may belong to a file name, and
    // the drive letter's colon below doesn't make a scheme.
    EXPECT_EQ(pelk::crashSafeUrl("/home/u/movie ?.mkv"), "/home/u/movie ?.mkv");
    EXPECT_EQ(pelk::crashSafeUrl("C:\\videos\\a.mp4"), "C:\\videos\\a.mp4");
}

}  // namespace
