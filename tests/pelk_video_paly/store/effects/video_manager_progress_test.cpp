/*
 * Follows a cloud video through playback: the positions reported to the cloud, the wake lock, and
 * the move to the next file at completion. The tests begin with the folder's first file and wait
 * until its successor is known, since completion can only move on to a known file. Reports are
 * read back from the fixture's server, shell messages from the environment, and wake lock calls
 * from a recording backend.
 */
#include <gtest/gtest.h>

#include "pelk_video_paly/store/app_store.h"
#include "tests/pelk_video_paly/store/effects/playback_behaviour_env.h"
#include "toolkit/wakelock/wake_lock.h"

using pelk::videoManager;
using toolkit::Json;

namespace {

class RecordingProgressWakeLock : public toolkit::WakeLockBackend {
public:
    std::vector<std::string> calls;
    void inhibit() override { calls.push_back("inhibit"); }
    void uninhibit() override { calls.push_back("uninhibit"); }
};

class VideoManagerProgress : public ::testing::Test {
protected:
    testenv::PlaybackBehaviourEnv env;
    std::shared_ptr<RecordingProgressWakeLock> wakeLock = std::make_shared<RecordingProgressWakeLock>();

    // Set before any video starts, so the first inhibit is recorded; the fixture keeps its share
    // of the backend to read the calls later.
    VideoManagerProgress() { toolkit::wakeLock().setBackend(wakeLock); }

    // The positions the cloud was told, in order.
    std::vector<std::int64_t> reportedPositions() {
        testenv::PlaybackBehaviourEnv::settleRequests();
        std::vector<std::int64_t> out;
        // Every report is also checked for its source and target. The target is fixed to drive_v1,
        // so this helper suits only tests that stay on the first file.
        for (const auto& request : env.cloud.server.requestsTo("/1/clouddrive/behavior/event/report")) {
            const Json body = Json::parse(request.body.toStdString());
            EXPECT_EQ(body["source"], "PLAY");
            EXPECT_EQ(body["targets"], Json::array({"drive_v1"}));
            out.push_back(body["extra"]["play_progress"].get<std::int64_t>());
        }
        return out;
    }
    // Starts the first file of the folder and waits until its next file is known.
    void startFolderVideo() {
        env.start(testenv::PlaybackBehaviourEnv::cloudSource("drive_v1"));
        // The folder's pages come over the loopback while the video starts.
        testenv::detail::settleOnRealEvents([] { return videoManager().nextFile.has_value(); }, 10000);
        ASSERT_TRUE(videoManager().nextFile);
        ASSERT_EQ((*videoManager().nextFile)["fid"], "drive_v2");
    }
    // Ends the current engine player's clip and gives the manager a second to react, switch
    // included. It needs a created player, because the texture id is dereferenced unchecked.
    void complete() {
        env.engine.reachEnd(*env.engine.lastTextureId());
        env.run(toolkit::delay(1000));
    }
};

// Preparation reports the start and once more shortly after; from then on every
// 180 s while the video plays, with the play time for the shell. The position is the
// player's last poll, up to 300 ms behind.
TEST_F(VideoManagerProgress, ReportsOnPreparationAndEvery180SecondsOnlyWhilePlaying) {
    startFolderVideo();
    EXPECT_EQ(reportedPositions(), (std::vector<std::int64_t>{0, 0}));

    // After 180 s the last poll is 300 ms old, so the play time reads 179.7 s, written
    // 0:02:59.700000, and the reported position is cut to whole seconds, 179.
    env.run(toolkit::delay(180000));
    const auto playTimes = env.events("fact.event", "play_time");
    ASSERT_EQ(playTimes.size(), 1u);
    EXPECT_EQ(playTimes[0]["data"],
              (Json{{"c", "function"}, {"d", "time"}, {"real_time", "0:02:59.700000"}}));
    EXPECT_EQ(reportedPositions(), (std::vector<std::int64_t>{0, 0, 179}));

    pelk::kestelController().pause();
    // A full further interval passes while paused; the counts must stay at one play time and three
    // reports.
    env.run(toolkit::delay(180000));
    EXPECT_EQ(env.events("fact.event", "play_time").size(), 1u);
    EXPECT_EQ(reportedPositions().size(), 3u);
}

TEST_F(VideoManagerProgress, TheDisplayStaysAwakeWhilePlaying) {
    startFolderVideo();
    EXPECT_EQ(wakeLock->calls, (std::vector<std::string>{"inhibit"}));
    pelk::kestelController().pause();
    // The release follows the pause through posted work, which has to run before the calls are
    // compared.
    toolkit::drainPosted();
    EXPECT_EQ(wakeLock->calls, (std::vector<std::string>{"inhibit", "uninhibit"}));
}

TEST_F(VideoManagerProgress, CompletionWithAutoPlayMovesToTheNextFileOfTheFolder) {
    startFolderVideo();
    complete();
    EXPECT_EQ(videoManager().video().fid, "drive_v2");
    EXPECT_EQ(videoManager().video().from, "103003");
    // Later messages overwrite earlier ones, so this ends as the last origin the shell was told,
    // the one belonging to the switch.
    std::string shellOrigin;
    for (const auto& s : env.window.shell.sent())
        if (s.message["event"] == "fact.baseParams" && s.message["data"]["data"].contains("b_from"))
            shellOrigin = s.message["data"]["data"]["b_from"];
    EXPECT_EQ(shellOrigin, "103003");
    const auto success = env.others("19999", "tvplay_auto_success");
    ASSERT_EQ(success.size(), 1u);
    EXPECT_EQ(success[0]["data"]["d"], "tvplay_auto_success");
}

// The auto-play alert's cancel holds for one completion only.
TEST_F(VideoManagerProgress, ACancelledAutoPlaySkipsOneCompletion) {
    startFolderVideo();
    videoManager().cancelNextAutoPlay = true;
    complete();
    EXPECT_EQ(videoManager().video().fid, "drive_v1");
    // The skipped completion itself clears the flag, which is why the next one moves on.
    EXPECT_FALSE(videoManager().cancelNextAutoPlay);
    EXPECT_TRUE(env.others("19999", "tvplay_auto_success").empty());

    // Moves away from the end so that the same clip can complete a second time.
    pelk::kestelController().seekTo(10);
    complete();
    EXPECT_EQ(videoManager().video().fid, "drive_v2");
}

TEST_F(VideoManagerProgress, WithAutoPlayOffCompletionOnlyStops) {
    startFolderVideo();
    // Changed while the video already plays, so completion has to go by the setting as it is then.
    env.run([]() -> toolkit::Task<void> {
        auto setting = co_await videoManager().settingManager->setting();
        setting->enableAutoPlayNextSeries = false;
    }());
    videoManager().cancelNextAutoPlay = true;
    env.observer.log.clear();
    complete();
    EXPECT_EQ(videoManager().video().fid, "drive_v1");
    // With auto-play off there was nothing to cancel, so the flag is not used up, unlike in the
    // test above.
    EXPECT_TRUE(videoManager().cancelNextAutoPlay);
    EXPECT_FALSE(pelk::store().state().video.isPlaying);
    // The pause is announced before the completion, and no line about another video follows.
    EXPECT_EQ(env.observer.log, (std::vector<std::string>{"paused", "complete"}));
}

}  // namespace
