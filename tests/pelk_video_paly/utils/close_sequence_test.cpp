/*
 * Checks the ways a window closes: the header button, the shell's request or broadcast, and the
 * native close button. The fixture sets up a prepared player, an open note and two cache files,
 * then starts the window service. A test triggers a close, drains the posted work and reads what
 * was recorded. The playback hooks write a timeline in which each step carries the note, window
 * and cache state of that moment, so one comparison checks both the order of the steps and what
 * had happened before them. The fixture's destructor checks that the process end was asked for.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <stdexcept>

#include "high_available/performance.h"
#include "pelk_video_paly/app_path.h"
#include "pelk_video_paly/biz/common/ui_state.h"
#include "pelk_video_paly/biz/note/note_actions.h"
#include "pelk_video_paly/bridge/bridge.h"
#include "pelk_video_paly/bridge/inbound_handlers.h"
#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/store/window_thunks.h"
#include "pelk_video_paly/utils/app_service.h"
#include "pelk_video_paly/utils/window_service.h"
#include "tests/pelk_video_paly/support/custom_records.h"
#include "tests/pelk_video_paly/support/file_age.h"
#include "tests/pelk_video_paly/support/window_env.h"
#include "tests/support/test_env.h"
#include "tests/support/wait_for.h"
#include "toolkit/async/event_loop.h"
#include "toolkit/window/window_manager.h"

using pelk::app;
using pelk::store;
using pelk::windowService;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using toolkit::Json;

namespace {

// The playback side as the close sees it, writing down what happens in what state.
class ClosingPlayback : public pelk::PlaybackHooks {
public:
    explicit ClosingPlayback(testenv::WindowEnv& env, QTemporaryDir& cache) : m_env(env), m_cache(cache) {}
    void launch(const Json&) override {}
    bool isPlayerPrepared() override { return prepared; }
    void reportPlayProgress() override {
        // Throws before logging, so a failed report leaves no entry in the timeline.
        if (progressFails) throw std::runtime_error("progress report broke");
        log("progress");
    }
    void pausePlayer() override { log("pause"); }
    Json statBizArgs() override {
        if (statsFail) throw std::runtime_error("statistics broke");
        return Json::object();
    }
    toolkit::Task<void> destroyPlayer() override {
        log("destroy");
        // The step is logged and the player marked unprepared before the failure is thrown, so a
        // failing destroy still counts as tried.
        prepared = false;
        if (destroyFails) throw std::runtime_error("engine gone");
        co_return;
    }

    bool prepared = true;
    bool progressFails = false;
    bool destroyFails = false;
    bool statsFail = false;
    std::vector<std::string> timeline;

private:
    // Each step with what had happened before it.
    void log(const std::string& step) {
        // An entry reads like "pause note-closed hidden cache-full".
        std::string state = step;
        state += store().state().note.active ? " note-open" : " note-closed";
        state += m_env.host->visible ? " shown" : " hidden";
        // Only the old file stands for the cache here, since the recent one is expected to survive
        // the close.
        state += QFile::exists(m_cache.filePath("player/old.ts")) ? " cache-full" : " cache-clean";
        timeline.push_back(state);
    }
    testenv::WindowEnv& m_env;
    QTemporaryDir& m_cache;
};

// Notes whether the window had closed when a record arrived.
struct RecordsAtClose : testenv::CustomRecords {
    explicit RecordsAtClose(testenv::WindowEnv& env) : m_env(env) {}
    void upload(const std::shared_ptr<ha::BaseUploadData>& item) override {
        // Read before the record is stored. Each upload adds one entry to both lists, so
        // closedAtRecord[i] belongs to records[i].
        closedAtRecord.push_back(m_env.host->closed);
        CustomRecords::upload(item);
    }
    std::vector<bool> closedAtRecord;

private:
    testenv::WindowEnv& m_env;
};

class CloseSequence : public ::testing::Test {
protected:
    CloseSequence() {
        // Replaces the recording hooks that env installed in its own constructor, so the close
        // writes to the timeline.
        pelk::setPlaybackHooks(playback);
        QDir(cache.path()).mkpath("player");
        // Points the player cache into the temporary directory, so the clean-up works on the two
        // files made below.
        pelk::appPath().kestelCachePath = cache.filePath("player").toStdString();
        // The ages lie on either side of the limit for deletion: the file of six minutes goes, the
        // one of four minutes stays.
        file("player/old.ts", 6);
        file("player/recent.ts", 4);
        // These two values come back as dimensions 0 and 1 of the record that a video close
        // uploads.
        store().mutableState().video.fid = "fid-1";
        store().mutableState().video.fileName = "clip.mp4";
        // The note starts open so that the timeline can show at which step the close has shut it.
        store().dispatch(pelk::NoteUpdateAction{.active = true});
        // Counts the process ends instead of ending the test program.
        windowService().endProcess = [this] { ++processEnds; };
        // The start is awaited, its posted work run and the open requests answered, so that a test
        // begins with nothing outstanding.
        testenv::waitFor(windowService().initialize());
        toolkit::drainPosted();
        env.shell.answerAll();
    }
    ~CloseSequence() override {
        // Every close ends the process, a moment after the window has closed.
        testenv::clock().advance(pelk::WindowService::kEndGraceMs);
        // Expects a single end even where a test closed the window several times through reopen,
        // and none if the window is open.
        EXPECT_EQ(processEnds, env.host->closed ? 1 : 0);
        // Taken out while env and cache, to which playback holds references, still exist.
        pelk::setPlaybackHooks(nullptr);
    }

    void file(const char* relative, int minutesOld) {
        QFile f(cache.filePath(relative));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("ts");
        f.close();
        // The age is set after the file is closed, because writing would renew the modification
        // time.
        ASSERT_TRUE(testenv::setEntryAge(cache.filePath(relative), minutesOld));
    }
    // The window back as it was before a close, for the next case.
    void reopen() {
        // A finished close has switched prevent-close off. The note and player/old.ts are not put
        // back, so the tests that reopen compare only the number of timeline steps, not their
        // text.
        toolkit::windowManager().setPreventClose(true);
        env.host->closed = false;
        playback->prepared = true;
        playback->timeline.clear();
    }
    // Keeps only names containing "CLOSE", so other broadcasts of the window do not disturb an
    // exact comparison.
    std::vector<std::string> closeBroadcasts() {
        std::vector<std::string> names;
        for (const auto& name : env.broadcasts()) {
            if (name.find("CLOSE") != std::string::npos) names.push_back(name);
        }
        return names;
    }

    // The monitor is up before the records' collector joins it.
    bool monitorUp = (ha::Performance::instance().init({}), true);
    // playback and records keep references to env, and playback also to cache. Members are built
    // in this order and destroyed in reverse, so those two must be declared first.
    testenv::WindowEnv env;
    QTemporaryDir cache;
    std::shared_ptr<ClosingPlayback> playback = std::make_shared<ClosingPlayback>(env, cache);
    RecordsAtClose records{env};
    int processEnds = 0;
};

TEST_F(CloseSequence, TheHeaderCloseClickedTwiceRunsOneSequenceInOrder) {
    app().closeVideo();
    app().closeVideo();
    toolkit::drainPosted();

    // Progress is reported while the note is open and the window shown. Pause and destroy follow
    // once both are gone from view, and the cache is cleaned after all three. The second click
    // adds no step.
    EXPECT_EQ(playback->timeline, (std::vector<std::string>{"progress note-open shown cache-full",
                                                            "pause note-closed hidden cache-full",
                                                            "destroy note-closed hidden cache-full"}));
    EXPECT_FALSE(QFile::exists(cache.filePath("player/old.ts")));
    EXPECT_TRUE(QFile::exists(cache.filePath("player/recent.ts")));
    EXPECT_THAT(closeBroadcasts(), ElementsAre("ON_FLUTTER_WINDOW_VIDEO_CLOSE"));
    ASSERT_EQ(records.records.size(), 1u);
    const auto& record = records.records[0];
    EXPECT_EQ(record.message, "关闭窗口成功");
    EXPECT_TRUE(record.success);
    EXPECT_EQ(record.category, 103);
    EXPECT_EQ(record.dimensions[0], "fid-1");
    EXPECT_EQ(record.dimensions[1], "clip.mp4");
    // A single true means that the one record arrived after the window had closed.
    EXPECT_THAT(records.closedAtRecord, ElementsAre(true));
    EXPECT_TRUE(env.host->closed);
    EXPECT_FALSE(toolkit::windowManager().isPreventClose());
    EXPECT_FALSE(app().isClosing);
}

TEST_F(CloseSequence, APlayerNeverPreparedIsLeftAloneAndTheRestRuns) {
    playback->prepared = false;
    app().closeVideo();
    toolkit::drainPosted();
    // All three player steps are skipped, the progress report included, while the clean-up, the
    // broadcast and the record still happen.
    EXPECT_THAT(playback->timeline, IsEmpty());
    EXPECT_FALSE(QFile::exists(cache.filePath("player/old.ts")));
    EXPECT_THAT(closeBroadcasts(), ElementsAre("ON_FLUTTER_WINDOW_VIDEO_CLOSE"));
    EXPECT_EQ(records.records.size(), 1u);
    EXPECT_TRUE(env.host->closed);
}

TEST_F(CloseSequence, AFailureIsRecordedAndTheWindowStillCloses) {
    // The progress report is the first player step, so this failure strikes before the pause and
    // the destroy.
    playback->progressFails = true;
    app().closeVideo();
    toolkit::drainPosted();
    ASSERT_EQ(records.records.size(), 1u);
    EXPECT_EQ(records.records[0].message, "关闭窗口失败");
    EXPECT_FALSE(records.records[0].success);
    // The record carries the text of the exception under "b1" of its data.
    EXPECT_NE(records.records[0].data->at("b1").find("progress report broke"), std::string::npos);
    EXPECT_TRUE(env.host->closed);
    EXPECT_FALSE(toolkit::windowManager().isPreventClose());
    EXPECT_FALSE(app().isClosing);
}

TEST_F(CloseSequence, ADestroyThatFailsDoesNotStopTheClose) {
    playback->destroyFails = true;
    app().closeAudio();
    toolkit::drainPosted();
    ASSERT_EQ(records.records.size(), 1u);
    // The engine's failure is not passed on: the record is the one for success.
    EXPECT_EQ(records.records[0].message, "音频关闭窗口成功");
    // The audio record leaves the file id out, although the fixture has set one.
    EXPECT_TRUE(records.records[0].dimensions[0].is_null());
    EXPECT_TRUE(env.host->closed);
}

TEST_F(CloseSequence, TheShellsCloseRunsTheManualCloseWithoutReportOrRecord) {
    testenv::waitFor(windowService().manualClose());
    toolkit::drainPosted();
    // Unlike the header close there is no progress entry, and the window is already hidden at the
    // first step.
    EXPECT_EQ(playback->timeline, (std::vector<std::string>{"pause note-closed hidden cache-full",
                                                            "destroy note-closed hidden cache-full"}));
    EXPECT_FALSE(QFile::exists(cache.filePath("player/old.ts")));
    EXPECT_THAT(closeBroadcasts(), ElementsAre("ON_FLUTTER_WINDOW_VIDEO_CLOSE"));
    EXPECT_THAT(records.records, IsEmpty());
    EXPECT_TRUE(env.host->closed);
}

TEST_F(CloseSequence, TheShellsCloseRequestAndBroadcastRunTheManualClose) {
    // Connects the bridge to the app's handlers, so that "window.close" from the shell reaches the
    // window service.
    pelk::bridge().setInboundHandlers(pelk::inboundHandlers());
    for (const char* kind : {"base_req", "base_broadcast"}) {
        SCOPED_TRACE(kind);
        reopen();
        // The shell's log grows over both passes, so replies are looked for only from this point
        // on.
        const auto sentBefore = env.shell.sent().size();
        testenv::waitFor(env.shell.call(
            kind, Json{{"id", "w1"}, {"event", "window.close"}, {"data", Json::object()}}.dump()));
        toolkit::drainPosted();
        EXPECT_EQ(playback->timeline.size(), 2u);
        EXPECT_TRUE(env.host->closed);
        std::vector<std::string> replies;
        for (auto i = sentBefore; i < env.shell.sent().size(); ++i) {
            if (env.shell.sent()[i].method == "base_res")
                replies.push_back(env.shell.sent()[i].message.dump());
        }
        // Both messages carry the id "w1", but only the request is answered, once and with null
        // data.
        if (std::string(kind) == "base_req") {
            EXPECT_THAT(replies, ElementsAre(R"({"id":"w1","data":null})"));
        } else {
            EXPECT_THAT(replies, IsEmpty());
        }
        env.shell.answerAll();
    }
    EXPECT_THAT(records.records, IsEmpty());
}

TEST_F(CloseSequence, TheNativeCloseButtonClosesThePlayerAnnouncesAndClosesOnce) {
    struct Case {
        toolkit::Platform platform;
        // The host calls expected from both presses together; the last "close" belongs to the
        // second press.
        std::vector<std::string> windowSteps;
    };
    const std::vector<Case> cases = {
        // The second press finds prevent-close off: the window closes by itself.
        {toolkit::Platform::windows, {"hide", "setSkipTaskbar true", "close", "close"}},
        {toolkit::Platform::macos, {"setSkipTaskbar false", "close", "close"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.platform));
        toolkit::setPlatformForTesting(c.platform);
        reopen();
        // Takes away the calls recorded so far, so the comparison below sees only those of this
        // pass.
        env.host->takeCalls();
        const auto before = env.shell.sent().size();

        env.host->pressClose();
        toolkit::drainPosted();
        env.host->pressClose();
        toolkit::drainPosted();

        EXPECT_EQ(playback->timeline.size(), 2u);
        EXPECT_EQ(env.host->takeCalls(), c.windowSteps);
        std::vector<std::string> sent;
        for (auto i = before; i < env.shell.sent().size(); ++i)
            sent.push_back(env.shell.sent()[i].message.dump());
        // Counts messages by searching their whole text, so a name is found wherever it stands.
        // Two presses must still give one announcement and one "close_window".
        const auto mentions = [&](const std::string& text) {
            return std::count_if(sent.begin(), sent.end(),
                                 [&](const std::string& s) { return s.find(text) != std::string::npos; });
        };
        EXPECT_EQ(mentions("ON_FLUTTER_WINDOW_VIDEO_CLOSE"), 1);
        EXPECT_EQ(mentions("close_window"), 1);
        EXPECT_FALSE(toolkit::windowManager().isPreventClose());
        env.shell.answerAll();
    }
}

// A failing step of the native close still ends the window, and the failure is told.
TEST_F(CloseSequence, AFailingNativeCloseStepStillClosesTheWindow) {
    // Makes statBizArgs throw during the close; the error text checked at the end shows that it
    // was reached.
    playback->statsFail = true;
    store().mutableState().window.style = pelk::WindowStyle::panel;
    store().mutableState().window.panelState = pelk::PanelState::document;
    pelk::UiState::onPanelChange(pelk::PanelState::document, pelk::PanelState::series);
    env.host->pressClose();
    toolkit::drainPosted();
    EXPECT_TRUE(env.host->closed);
    EXPECT_FALSE(toolkit::windowManager().isPreventClose());
    // The failure must surface exactly once as an uncaught error, even though the window has
    // closed.
    const auto errors = testenv::takeUncaughtErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("statistics broke"), std::string::npos);
}

}  // namespace
