/*
 * Starts the application widget from launch arguments against a fake shell and follows it from
 * opening to closing. `OpenedWindow` prepares the environment and hands the arguments over, so it
 * must exist before `MyApp`, which picks the audio or video window from them. The shell's requests
 * stay open until a test answers them, which lets the tests see what happens before and after the
 * user is known. Posted work is drained before results are read.
 */
#include "pelk_video_paly/widgets/my_app.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "pelk_video_paly/electron_channel.h"
#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/store/video_actions.h"
#include "pelk_video_paly/utils/window_service.h"
#include "pelk_video_paly/widgets/app_window_hooks.h"
#include "pelk_video_paly/widgets/audio_player/audio_player.h"
#include "pelk_video_paly/widgets/launch_time_report.h"
#include "pelk_video_paly/widgets/video_paly/video.h"
#include "tests/pelk_video_paly/support/cloud_env.h"
#include "tests/pelk_video_paly/support/window_env.h"
#include "tests/support/test_env.h"
#include "tests/support/wait_for.h"
#include "toolkit/async/event_loop.h"
#include "toolkit/core/singletons.h"
#include "toolkit/time/clock.h"
#include "toolkit/window/window_manager.h"

using pelk::MyApp;
using pelk::store;
using toolkit::Json;

namespace {

// The start time lies 250 ms before the clock's current time, which is the cost the launch report
// is expected to carry. The size of 900 by 500 is what the window tests look for.
std::vector<std::string> launch(const std::string& action, const std::string& audioMode) {
    const auto t0 = std::to_string(toolkit::Clock::nowMs() - 250);
    return {"action=" + action, "audioMode=" + audioMode,
            "playerId=p7",      "type=cloud",
            "subType=video",    "from=list",
            "fid=f1",           "width=900",
            "height=500",       "screenW=1440",
            "screenH=900",      "t0=" + t0};
}

// The window with its shell, as start-up opens it.
struct OpenedWindow {
    // Delivers the arguments and drains what that posted, so the caller can build `MyApp` straight
    // away.
    explicit OpenedWindow(const std::string& action, const std::string& audioMode = "normal")
        : env(launch(action, audioMode), toolkit::Platform::windows, false) {
        pelk::electronChannel().initArgs(launch(action, audioMode));
        toolkit::drainPosted();
    }
    // Draining afterwards means that whatever the reply posted has run when this returns.
    void answerUserInfo() {
        env.answerUserInfo();
        toolkit::drainPosted();
    }
    // The audio window goes on to load its file once the shell gave the cookies; the
    // stand-in cloud's default record cannot be played, so no player comes of it: the
    // error handler hears why and the window stays up without one.
    void finishAudioStart() {
        // The order counts: the cloud fixtures must be installed before the cookies are answered,
        // because that answer sets off the loading of the file.
        answerUserInfo();
        cloud = std::make_unique<testenv::CloudEnv>();
        cloud->installFixtures();
        // Each reply carries the id of its request, which is how the shell's caller matches them.
        for (const auto& r : env.shell.requests("sys.cookies"))
            env.shell.reply(r["id"].get<std::string>(), {{"str", "sid=1"}});
        // Loading runs on real events, so the test clock cannot drive it; the wait ends when the
        // file's record has reached the store.
        testenv::detail::settleOnRealEvents([] { return store().state().video.fid == "sample"; }, 10000);
        toolkit::drainPosted();
        // Taking the error also clears the expected failure; any further error would make the list
        // differ.
        EXPECT_EQ(testenv::takeUncaughtErrors(),
                  std::vector<std::string>{"the audio file could not be loaded"});
    }
    // Other events travel under the same request name, so the opening reports are picked out by
    // their `arg1`.
    std::vector<Json> openedReports() {
        std::vector<Json> out;
        for (const auto& r : env.requests("fact.event")) {
            if (r["arg1"] == "platform_pc_open_player_success") out.push_back(r["data"]);
        }
        return out;
    }
    // Declared first, so the environment outlives the cloud set up on top of it.
    testenv::WindowEnv env;
    // Null until `finishAudioStart` runs; the video tests never need it.
    std::unique_ptr<testenv::CloudEnv> cloud;
};

TEST(MyApp, ChoosesTheWindowKindOnceFromTheLaunchArguments) {
    for (const std::string action : {"video", "audio"}) {
        SCOPED_TRACE(action);
        // Both passes share one process, so the first window's store and services must go before
        // the second is opened.
        toolkit::Singletons::resetAll();
        OpenedWindow opened(action);
        // Declared after `opened`, so the widget is destroyed while its environment still exists.
        MyApp app(store());
        const bool audio = action == "audio";
        EXPECT_EQ(app.findChild<pelk::AudioPlayer*>() != nullptr, audio);
        EXPECT_EQ(app.findChild<pelk::Video*>() != nullptr, !audio);
        EXPECT_EQ(app.windowTitle(), "pelk player");
        EXPECT_EQ(app.size(), QSize(900, 500));

        // Nothing the store goes through makes the window change kind.
        store().dispatch(pelk::UpdateVideoPlayerInfoAction{.playerId = "other"});
        toolkit::drainPosted();
        // Counting all the children also catches a second window of the same kind, which a plain
        // null check would miss.
        EXPECT_EQ(app.findChildren<pelk::AudioPlayer*>().size(), audio ? 1 : 0);
        EXPECT_EQ(app.findChildren<pelk::Video*>().size(), audio ? 0 : 1);
        // Each kind has its own start-up requests waiting, and these are finished before the pass
        // ends.
        if (audio) {
            opened.finishAudioStart();
        } else {
            opened.answerUserInfo();
        }
    }
}

TEST(MyApp, TheVideoWindowReportsItsOpeningOnceTheUserIsKnown) {
    OpenedWindow opened("video");
    MyApp app(store());
    toolkit::drainPosted();
    EXPECT_EQ(store().state().video.playerId, "p7");
    // The player's id is already in the store, yet the report is held back while the user request
    // is open.
    EXPECT_TRUE(opened.openedReports().empty());
    ASSERT_EQ(opened.env.shell.requests("account.getUserInfo").size(), 1u);

    opened.answerUserInfo();
    EXPECT_FALSE(opened.env.requests("fact.baseParams").empty());
    const auto reports = opened.openedReports();
    ASSERT_EQ(reports.size(), 1u);
    // Comparing the dumped text checks the whole record, so an extra field fails as well. The cost
    // is the 250 ms that `launch` put between the start and now.
    EXPECT_EQ(reports[0].dump(), Json({{"cost", 250.0}, {"open_window_type", "video"}}).dump());
    EXPECT_EQ(store().state().user.uid, "u1");
}

TEST(MyApp, TheAudioWindowReportsItsOpeningWithoutWaitingForTheShell) {
    OpenedWindow opened("audio", "simple");
    MyApp app(store());
    toolkit::drainPosted();
    EXPECT_EQ(store().state().audio.playerId, "p7");
    EXPECT_EQ(store().state().audio.audioMode, "simple");
    EXPECT_FALSE(store().state().audio.requestPlaylist);
    // The user request has not been answered at this point, unlike in the video window, where the
    // report waits for it.
    const auto reports = opened.openedReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0]["open_window_type"], "audio");
    EXPECT_EQ(opened.env.requests("fact.exposure").size(), 1u);
    // The user is still asked for; the report just does not depend on the answer.
    EXPECT_EQ(opened.env.shell.requests("account.getUserInfo").size(), 1u);
    opened.finishAudioStart();
}

TEST(MyApp, TheRootViewIsTheWindowTheServiceSetsUp) {
    OpenedWindow opened("video");
    // The hooks have to be installed before `windowHooks()` is used to create the root view.
    pelk::installWindowHooks();
    auto root = pelk::windowHooks().createRootView();
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(toolkit::windowManager().isAttached());
    // Initialization is asynchronous: visibility, size and window flags are read only once it has
    // finished.
    testenv::waitFor(pelk::windowHooks().initialize());
    toolkit::drainPosted();
    EXPECT_TRUE(root->isVisible());
    EXPECT_EQ(root->size(), QSize(900, 500));
    EXPECT_EQ(root->minimumSize(), QSize(640, 360));
    EXPECT_TRUE(root->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(root->testAttribute(Qt::WA_TranslucentBackground));

    // The close button raises the close event, whose handler ends the window and then
    // the process.
    int processEnds = 0;
    // Replaced by a counter, since ending the process for real would end the test run.
    pelk::windowService().endProcess = [&processEnds] { ++processEnds; };
    // Closing is intercepted at first; the close handler lifts this itself, as the check after
    // `close()` shows.
    EXPECT_TRUE(toolkit::windowManager().isPreventClose());
    root->close();
    toolkit::drainPosted();
    EXPECT_FALSE(root->isVisible());
    EXPECT_FALSE(toolkit::windowManager().isPreventClose());
    // The window disappears at once, but the process end is counted only after the grace period
    // has been run through.
    testenv::clock().advance(pelk::WindowService::kEndGraceMs);
    EXPECT_EQ(processEnds, 1);
    opened.answerUserInfo();
    // The launch report under the Windows timing and the controls' hide timer.
    testenv::clock().advance(pelk::kLaunchReportDelayMs);
}

}  // namespace
