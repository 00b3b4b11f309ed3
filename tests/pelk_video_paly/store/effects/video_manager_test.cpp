#include "pelk_video_paly/store/effects/video_manager.h"

#include <gtest/gtest.h>

#include "pelk_video_paly/config/config.h"
#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/store/effects/kestel_controller.h"
#include "pelk_video_paly/store/effects/video_playback_hooks.h"
#include "pelk_video_paly/utils/common_util.h"
#include "tests/pelk_video_paly/store/effects/loaded_clip_expectations.h"
#include "tests/pelk_video_paly/store/effects/video_manager_env.h"
#include "tests/support/test_env.h"
#include "toolkit/core/singletons.h"
#include "vell_video_plugin/core/zenta_player_controller.h"
#include "vell_video_plugin/store/player_store_state.h"

using pelk::videoManager;
using toolkit::Json;

namespace {

class VideoManagerTest : public ::testing::Test {
protected:
    testenv::VideoManagerEnv env;
    testenv::RecordingManagerObserver observer;

    void SetUp() override { videoManager().addObserver(&observer); }
    void TearDown() override { videoManager().removeObserver(&observer); }

    const plugins::SimEngine::Player* lastPlayer() {
        const auto id = env.engine.lastTextureId();
        return id ? env.engine.player(*id) : nullptr;
    }
};

// From the launch arguments of a cloud file to a prepared engine: the cookies come
// first, then the file and its folder, then the play information; the engine is
// created with what was loaded and the shell hears the start in order.
TEST_F(VideoManagerTest, StartsACloudFileFromItsLaunchArguments) {
    env.launch(testenv::VideoManagerEnv::cloudArgs("drive_v4"));
    env.run(videoManager().createPlayer());

    EXPECT_EQ(env.cloudTrail(), (std::vector<std::string>{"info drive_v4", "info drive_dir", "play"}));
    const auto trail = env.shellTrail();
    ASSERT_FALSE(trail.empty());
    EXPECT_EQ(trail.front(), "sys.cookies");
    const std::vector<std::string> started{"12002 video_play", "play_success", "player.onPrepared"};
    std::vector<std::string> start;
    for (const auto& t : trail)
        if (std::find(started.begin(), started.end(), t) != started.end()) start.push_back(t);
    EXPECT_EQ(start, started);

    const auto* p = lastPlayer();
    ASSERT_NE(p, nullptr);
    testenv::expectCreatedForTheFixtureClip(
        *p, env.cloud.server.baseUrl(),
        "b_type=cloud&b_stype=video&b_from=list&b_module=8&ks_enable_copy_out_buf=1");

    EXPECT_TRUE(videoManager().playerCreated());
    ASSERT_TRUE(videoManager().fileInfo);
    EXPECT_EQ(videoManager().fileInfo->fid, "drive_v4");
    ASSERT_TRUE(videoManager().pdirFileInfo);
    EXPECT_EQ(videoManager().pdirFileInfo->fid, "drive_dir");
    EXPECT_EQ(observer.calls, (std::vector<std::string>{"fileInfo drive_v4", "created"}));
    // A cloud file opens with the side panel.
    EXPECT_EQ(pelk::store().state().window.style, pelk::WindowStyle::panel);
    EXPECT_TRUE(videoManager().isPrepared());
}

}  // namespace

namespace {

// The business origin and series of a switch, as the shell, the engine and the new
// media record see them.
TEST(VideoManagerSwitch, CarriesItsOriginAndStaysInTheSeries) {
    struct Case {
        const char* name;
        std::string seriesId;
        bool isAutoPlay;
        bool withSource;
        std::string from;
        std::string seriesAfter;
    };
    const std::vector<Case> cases = {
        {"automatic next in a series", "s1", true, false, "103003", "s1"},
        {"chosen by the user, no series", "", false, false, "103004", ""},
        {"asked by the shell", "s1", false, true, "shell_from", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        toolkit::Singletons::resetAll();
        testenv::VideoManagerEnv env2;
        Json args = testenv::VideoManagerEnv::cloudArgs("drive_v4");
        args["seriesId"] = c.seriesId;
        videoManager().launch(args);
        env2.run(videoManager().createPlayer());

        std::optional<pelk::MediaSource> given;
        if (c.withSource) {
            given = pelk::MediaSource::fromMap(Json{{"playerId", "p1"},
                                                    {"type", "cloud"},
                                                    {"subType", "video"},
                                                    {"from", "shell_from"},
                                                    {"fid", "drive_v1"}});
        }
        env2.run(videoManager().switchVideo("drive_v1", "第一集 海边.mp4", pelk::VideoFromType::toolbarNext,
                                            c.isAutoPlay, given));

        const auto& source = videoManager().video();
        EXPECT_EQ(source.fid, "drive_v1");
        EXPECT_EQ(source.from, c.from);
        EXPECT_EQ(source.seriesId, c.seriesAfter);
        EXPECT_EQ(env2.baseParam("b_from"), c.from);
        EXPECT_EQ(env2.baseParam("video_entry_type"), "switchInFlutter");
        const auto id = env2.engine.lastTextureId();
        ASSERT_TRUE(id);
        const auto* p = env2.engine.player(*id);
        EXPECT_EQ(p->uri, env2.cloud.server.baseUrl() + "/media/drive_high.mp4");
        EXPECT_EQ(p->options.at("rw.instance.add_stat"), "supports_format=h264");
        EXPECT_TRUE(p->playing);
        EXPECT_TRUE(pelk::store().state().video.isPlaying);
    }
}

}  // namespace

namespace {

Json playerEventData(testenv::VideoManagerEnv& env, const std::string& event) {
    Json last;
    for (const auto& e : env.playerEvents())
        if (e["event"] == event) last = e["data"];
    return last;
}

// The shell hears the lifecycle of the player, an error with its type and code first,
// and nothing of the engine's other events.
TEST_F(VideoManagerTest, TheShellHearsOnlyThePlayersLifecycle) {
    env.launch(testenv::VideoManagerEnv::cloudArgs("drive_v4"));
    env.run(videoManager().createPlayer());
    const auto id = *env.engine.lastTextureId();
    const auto before = env.playerEvents().size();

    env.engine.sendEvent(id, Json{{"event", "onStat"}, {"data", Json::object()}});
    env.engine.sendEvent(id, Json{{"event", "onStop"}});
    env.settleEngine();
    EXPECT_EQ(env.playerEvents().size(), before);

    env.engine.sendEvent(id, Json{{"event", "onError"}, {"extra", 5}});
    env.settleEngine();
    const Json error = playerEventData(env, "player.onError");
    ASSERT_TRUE(error.is_object()) << env.playerEvents().back().dump();
    std::vector<std::string> keys;
    for (const auto& [key, value] : error.items()) keys.push_back(key);
    ASSERT_GE(keys.size(), 4u);
    EXPECT_EQ(keys[0], "errType");
    EXPECT_EQ(keys[1], "errCode");
    EXPECT_EQ(error["errType"], static_cast<int>(vell::ErrorType::player));
    EXPECT_EQ(error["errCode"], 5);
    EXPECT_EQ(error["fid"], "drive_v4");
    EXPECT_EQ(error["type"], "video");
    EXPECT_EQ(error["duration"], 3000);
    EXPECT_TRUE(error.contains("position"));
}

// The engine may play while the file's own information is missing: the window does
// not count that as playing.
TEST_F(VideoManagerTest, IsPlayingNeedsTheFilesInformation) {
    env.launch(testenv::VideoManagerEnv::cloudArgs("drive_v4"));
    env.run(videoManager().createPlayer());
    ASSERT_TRUE(lastPlayer()->playing);
    EXPECT_TRUE(videoManager().isPlaying());
    videoManager().fileInfo.reset();
    EXPECT_FALSE(videoManager().isPlaying());
}

// A second switch that starts while the first waits for its play information is the
// only one that loads a source; the first never announces a result.
TEST_F(VideoManagerTest, OnlyTheLatestOfTwoQuickSwitchesLoads) {
    env.launch(testenv::VideoManagerEnv::cloudArgs("drive_v4"));
    env.run(videoManager().createPlayer());
    const auto firstPlayer = env.engine.lastTextureId();

    auto first = probe::observe(videoManager().switchVideo("drive_v1", "第一集 海边.mp4"));
    env.run(videoManager().switchVideo("drive_v4", "第四集 归途.mp4"));
    env.settleEngine();

    EXPECT_TRUE(first->done);
    EXPECT_EQ(videoManager().video().fid, "drive_v4");
    EXPECT_NE(env.engine.lastTextureId(), firstPlayer);
    const auto* p = lastPlayer();
    EXPECT_EQ(p->uri, env.cloud.server.baseUrl() + "/media/drive_other.mp4");
    EXPECT_TRUE(p->playing);
    for (const auto& call : env.engine.callsOf("create"))
        EXPECT_EQ(call.arguments.dump().find("drive_high"), std::string::npos)
            << "the first switch reached the engine";
    EXPECT_EQ(pelk::store().state().video.fid, "drive_v4");
}

// A start whose play information cannot be had creates no player; the next switch
// creates it.
TEST_F(VideoManagerTest, AFailedStartLeavesThePlayerToTheNextSwitch) {
    env.launch(testenv::VideoManagerEnv::cloudArgs("drive_v3"));
    env.run(videoManager().createPlayer());
    EXPECT_FALSE(videoManager().playerCreated());
    EXPECT_FALSE(env.engine.lastTextureId());
    ASSERT_TRUE(pelk::store().state().video.error);
    EXPECT_EQ(observer.calls, (std::vector<std::string>{"fileInfo drive_v3"}));

    env.run(videoManager().switchVideo("drive_v4", "第四集 归途.mp4"));
    EXPECT_TRUE(videoManager().playerCreated());
    ASSERT_TRUE(lastPlayer());
    EXPECT_EQ(lastPlayer()->uri, env.cloud.server.baseUrl() + "/media/drive_other.mp4");
    EXPECT_EQ(observer.calls,
              (std::vector<std::string>{"fileInfo drive_v3", "willPlay drive_v4 VideoFromType.main",
                                        "fileInfo drive_v4", "created"}));
}

TEST_F(VideoManagerTest, ASourceWithoutFileOrPathCannotStart) {
    env.launch(Json{{"playerId", "p1"}, {"type", "cloud"}, {"subType", "video"}, {"from", "list"}});
    EXPECT_THROW(env.run(videoManager().createPlayer()), std::invalid_argument);
    EXPECT_FALSE(videoManager().playerCreated());
    EXPECT_FALSE(env.engine.lastTextureId());
}

// A local file plays from its path and keeps the window without the side panel.
TEST_F(VideoManagerTest, ALocalFilePlaysWithoutTheSidePanel) {
    const std::string path = std::string(FAKE_CLOUD_MEDIA) + "/sample.mp4";
    env.launch(Json{{"playerId", "p1"},
                    {"type", "local"},
                    {"subType", "video"},
                    {"from", "list"},
                    {"filePath", path},
                    {"fileName", "sample.mp4"}});
    env.run(videoManager().createPlayer());
    ASSERT_TRUE(lastPlayer());
    EXPECT_EQ(lastPlayer()->localPath, path);
    EXPECT_EQ(pelk::store().state().window.style, pelk::WindowStyle::normal);
    EXPECT_TRUE(env.cloudTrail().empty());
}

}  // namespace

// What the close sequence and the window service reach through the installed hooks:
// the prepared engine player of the current video, paused and then destroyed.
TEST_F(VideoManagerTest, TheShellSideHooksReachTheCurrentEnginePlayer) {
    pelk::VideoPlaybackHooks hooks;
    EXPECT_FALSE(hooks.isPlayerPrepared()) << "no player yet";
    hooks.pausePlayer();  // nothing to pause: no failure either
    env.run(hooks.destroyPlayer());

    env.launch(testenv::VideoManagerEnv::cloudArgs("drive_v4"));
    env.run(videoManager().createPlayer());
    ASSERT_TRUE(hooks.isPlayerPrepared());
    const auto id = env.engine.lastTextureId();
    ASSERT_TRUE(id);
    EXPECT_EQ(hooks.statBizArgs().value("file_id", ""), "drive_v4");

    hooks.pausePlayer();
    env.settleEngine();
    EXPECT_FALSE(env.engine.player(*id)->playing);

    env.run(hooks.destroyPlayer());
    env.settleEngine();
    EXPECT_TRUE(env.engine.player(*id)->disposed);
    EXPECT_FALSE(hooks.isPlayerPrepared());
}
