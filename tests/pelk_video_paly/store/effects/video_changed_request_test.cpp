/*
 * Sends "window.videoChanged" requests to a window that already plays drive_v1 and checks what the
 * player, the store, the cloud and the shell see of it. Each test first notes how many reports or
 * engine creations exist, then sends the request and lets the loopback and the fake clock run, and
 * finally looks at what was added. The cases are another file, the same file, and two changes in
 * quick succession.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "pelk_video_paly/bridge/bridge.h"
#include "pelk_video_paly/bridge/inbound_handlers.h"
#include "pelk_video_paly/store/app_store.h"
#include "tests/pelk_video_paly/store/effects/playback_behaviour_env.h"
#include "tests/pelk_video_paly/support/inbound_request.h"

using pelk::videoManager;
using toolkit::Json;

namespace {

// The shell asks the playing window for other media: the request goes over the bridge
// and the bus to the video manager, which plays against the fake cloud.
class VideoChangedRequest : public ::testing::Test {
protected:
    testenv::PlaybackBehaviourEnv env;

    void SetUp() override {
        // The handlers must be in place before a request comes in over the bridge.
        pelk::bridge().setInboundHandlers(pelk::inboundHandlers());
        env.start(testenv::PlaybackBehaviourEnv::cloudSource("drive_v1"));
        testenv::PlaybackBehaviourEnv::settleRequests();
        // Takes away the window calls made by the start, so that a "show" found later belongs to
        // the request under test.
        env.window.host->takeCalls();
    }

    // The launch's own origin is "103001".
    static Json change(const std::string& fid, const std::string& from) {
        // Starts from ordinary launch data for the file and overwrites the origin, so the request
        // has the same shape as a launch.
        Json data = testenv::PlaybackBehaviourEnv::cloudSource(fid);
        data["t0"] = "1700000000000";
        data["from"] = from;
        return data;
    }
    void request(const std::string& fid, const std::string& from = "103099") {
        testenv::expectAnswered(
            testenv::inboundRequest(env.window.shell, "window.videoChanged", change(fid, from)), false);
    }
    // Lets the change load over the loopback, moving the fake clock along in small
    // steps, until the engine plays `media`.
    void settleUntilPlaying(const std::string& media) {
        const std::string uri = env.cloud.server.baseUrl() + media;
        const auto playing = [&] {
            // The id is tested first because there may be no texture yet. Both the address and the
            // playing flag are needed: the old video can still be playing while the new one loads.
            const auto id = env.engine.lastTextureId();
            return id && env.engine.player(*id)->uri == uri && env.engine.player(*id)->playing;
        };
        // At most 300 rounds of 100 ms, so 30 seconds of delays, after which a change that never
        // plays fails the check below instead of hanging the test.
        for (int round = 0; round < 300 && !playing(); ++round) {
            testenv::PlaybackBehaviourEnv::settleRequests();
            env.run(toolkit::delay(100));
        }
        ASSERT_TRUE(playing());
        // Leaves time for work that follows the start of playback before the test looks at the
        // results.
        env.run(toolkit::delay(200));
    }
    std::vector<std::string> reportedFiles() {
        // Reports still on their way must reach the server before they are counted.
        testenv::PlaybackBehaviourEnv::settleRequests();
        std::vector<std::string> out;
        for (const auto& r : env.cloud.server.requestsTo("/1/clouddrive/behavior/event/report"))
            out.push_back(Json::parse(r.body.toStdString())["targets"][0].get<std::string>());
        return out;
    }
    std::vector<std::string> createdUris() {
        std::vector<std::string> out;
        for (const auto& call : env.engine.callsOf("create")) out.push_back(call.arguments.dump());
        return out;
    }
    bool shown() {
        // The search covers the window calls since they were last taken, so a test should ask this
        // once and after the request.
        const auto calls = env.window.host->takeCalls();
        return std::find(calls.begin(), calls.end(), "show") != calls.end();
    }
};

TEST_F(VideoChangedRequest, AnotherFileReportsTheOldProgressAndPlaysInTheSamePlayerWithTheShellsOrigin) {
    const auto controller = pelk::kestelController().playerController;
    // The count doubles as an index: if two reports exist now, the first new one is at position 2.
    const auto reportsBefore = reportedFiles().size();
    request("drive_v4");
    settleUntilPlaying("/media/drive_other.mp4");

    EXPECT_TRUE(shown());
    const auto reports = reportedFiles();
    ASSERT_GT(reports.size(), reportsBefore);
    // The first new report must name the file being left, which shows that its progress was sent
    // before anything was reported for the new one.
    EXPECT_EQ(reports[reportsBefore], "drive_v1");
    // The same controller pointer before and after means the player was kept rather than rebuilt.
    EXPECT_EQ(pelk::kestelController().playerController, controller);
    EXPECT_EQ(videoManager().video().fid, "drive_v4");
    EXPECT_EQ(videoManager().video().from, "103099");
    EXPECT_EQ(pelk::store().state().video.fid, "drive_v4");
    Json shellOrigin;
    // Later messages overwrite earlier ones, so the last origin given to the shell counts; if none
    // was sent the value stays null and the comparison fails.
    for (const auto& params : env.window.requests("fact.baseParams"))
        if (params["data"].contains("b_from")) shellOrigin = params["data"]["b_from"];
    EXPECT_EQ(shellOrigin, "103099");
}

TEST_F(VideoChangedRequest, TheSameFileOnlyShowsTheWindow) {
    const auto creates = createdUris().size();
    const auto reportsBefore = reportedFiles().size();
    // Names the file already playing together with the launch's own origin, so neither differs
    // from the current state.
    request("drive_v1", "103001");
    env.run(toolkit::delay(200));

    EXPECT_TRUE(shown());
    // Unchanged counts show that the engine created no new player and no progress was reported.
    EXPECT_EQ(createdUris().size(), creates);
    EXPECT_EQ(reportedFiles().size(), reportsBefore);
    EXPECT_TRUE(env.enginePlayer().playing);
}

// The first change is still loading its play information when the second arrives.
TEST_F(VideoChangedRequest, OfTwoQuickChangesOnlyTheSecondLoads) {
    request("drive_v2");
    // Nothing is settled between the two requests, which is what makes them overlap.
    request("drive_v4");
    settleUntilPlaying("/media/drive_other.mp4");

    // Whatever of the first is still on its way arrives now.
    env.run(toolkit::delay(61000));
    // The manager and the store are checked separately, as a late result of the first change could
    // overwrite either one.
    EXPECT_EQ(videoManager().video().fid, "drive_v4");
    const auto& video = pelk::store().state().video;
    EXPECT_EQ(video.fid, "drive_v4");
    EXPECT_EQ(video.fileName, "第四集 归途.mp4");
    EXPECT_FALSE(video.isTranscoding);
    EXPECT_EQ(env.enginePlayer().uri, env.cloud.server.baseUrl() + "/media/drive_other.mp4");
}

}  // namespace
