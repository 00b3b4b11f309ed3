/*
 * Checks what opening the AI summary tab does for each page status, how the entry can be opened or
 * forced from elsewhere, and what a switch of video clears. Actions are dispatched to the real
 * store, with the fake service answering the requests. Results are read from the summary slice,
 * the armed state of the poll and the recorded requests. The switch tests also hold replies back
 * on the server, so work begun for one video finishes only after the next one is current.
 */
#include "pelk_video_paly/biz/ai/ai_summary_tab.h"

#include <gtest/gtest.h>

#include "pelk_video_paly/biz/ai/ai_doc_actions.h"
#include "pelk_video_paly/biz/ai/ai_doc_polling.h"
#include "pelk_video_paly/biz/ai/ai_summary_entry_check.h"
#include "pelk_video_paly/biz/ai/video_ai_summary_page_actions.h"
#include "pelk_video_paly/store/effects/video_manager.h"
#include "pelk_video_paly/store/video_actions.h"
#include "tests/pelk_video_paly/biz/ai/ai_summary_env.h"
#include "tests/toolkit/window/recording_window_host.h"
#include "toolkit/window/window_manager.h"

namespace pelk {
namespace ai_summary_tab_test {

using testenv::aiTask;
using testenv::aiTasksReply;
using toolkit::Json;

class AISummaryTabTest : public testenv::AISummaryTest {};

TEST_F(AISummaryTabTest, OpeningTheTabWhileIdleChecksOnTheUsersBehalf) {
    openDocTab();
    // Lets work caused by opening the panel run first, so the statuses collected below belong to
    // the click alone.
    testenv::clock().flush();
    std::vector<AISummaryPageStatus> seen;
    const auto watchStatus = store().onChange([&](const AppState& s) {
        // The store also notifies for changes that leave the status alone, so a repeat of the last
        // status is skipped and the list holds transitions only.
        if (seen.empty() || seen.back() != s.aiSummary.pageStatus) seen.push_back(s.aiSummary.pageStatus);
    });
    env.dispatch(ClickAISummayTabAction{});
    // The fixture's answer for a video without tasks.
    EXPECT_EQ(seen, (std::vector<AISummaryPageStatus>{AISummaryPageStatus::dataRequesting,
                                                      AISummaryPageStatus::notSubmit}));
    EXPECT_EQ(env.aiRequests("/ai/check").size(), 1u);
}

TEST_F(AISummaryTabTest, OpeningTheTabWithResultsShowsThemAndPollsAtOnce) {
    openDocTab();
    // Type 101 with status 1 is a running transcript task.
    auto running = std::make_shared<const AIFullTextTask>(
        AIFullTextTask::fromJson(std::make_shared<const Json>(aiTask("t", 101, 1, 2000))));
    // No page status is set here, so the success expected below comes from the click finding a
    // result in the slice.
    store().dispatch(AISummaryUpdateAction{.vmFullText = VMFullText{running}});
    env.dispatch(ClickAISummayTabAction{});
    EXPECT_EQ(slice().pageStatus, AISummaryPageStatus::success);
    EXPECT_TRUE(isAIDocPollingArmed());
    EXPECT_TRUE(env.aiRequests("/ai/check").empty());
    // Disarms the poll from the first half; otherwise the last check would pass even if the second
    // click armed nothing.
    cancelAIDocPolling();

    // While generating, the tab arms the next poll at once.
    store().dispatch(AISummaryUpdateAction{.pageStatus = AISummaryPageStatus::generating});
    env.dispatch(ClickAISummayTabAction{});
    EXPECT_TRUE(isAIDocPollingArmed());
}

TEST_F(AISummaryTabTest, OpeningTheTabOnADecidedPageDoesNothing) {
    for (const auto status :
         {AISummaryPageStatus::err, AISummaryPageStatus::notSupport, AISummaryPageStatus::countLimit,
          AISummaryPageStatus::paying, AISummaryPageStatus::dataRequesting}) {
        store().dispatch(AISummaryUpdateAction{.pageStatus = status});
        // The whole state is copied and compared, so a change outside the summary slice would be
        // noticed too.
        const auto before = store().state();
        env.dispatch(ClickAISummayTabAction{});
        EXPECT_EQ(store().state(), before);
    }
    EXPECT_TRUE(env.aiRequests("/ai/check").empty());
}

TEST_F(AISummaryTabTest, OpenAISummaryOpensThePanelOnTheSummaryTab) {
    auto host = std::make_unique<testenv::RecordingWindowHost>();
    // Has to be set before the move below, which hands the host over to the window manager and
    // leaves this pointer empty.
    host->screen = QRect(0, 0, 1440, 860);
    toolkit::windowManager().attach(std::move(host));
    env.dispatch(openAISummary());
    EXPECT_TRUE(store().state().window.isDocTab());
    // Opening goes on to the entry check as well, and the fixture's answer for a video without
    // tasks ends it at notSubmit.
    EXPECT_EQ(slice().pageStatus, AISummaryPageStatus::notSubmit);
}

TEST_F(AISummaryTabTest, ForcingTheEntryReportsTheTabSwitchOnlyOffTheSummaryTab) {
    struct Case {
        PanelState tab;
        std::optional<std::string> cur;  // none: no statistic
    };
    // The course tab is reported as "ppt". The summary lives in the document tab, so starting
    // there is no switch and sends nothing.
    const Case cases[] = {
        {PanelState::series, "series"}, {PanelState::course, "ppt"}, {PanelState::document, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(statStr(c.tab));
        // The previous round leaves the flag true, so without this reset the check after the
        // dispatch would prove nothing.
        store().dispatch(AISummaryUpdateAction{.forceShowEntry = false});
        store().dispatch(UpdateWindowStateAction{.style = WindowStyle::normal, .panelState = c.tab});
        const auto before = env.stats("fact.click", "tabbar_switch").size();
        env.dispatch(forceOpenAISummary());
        EXPECT_TRUE(slice().forceShowEntry);
        const auto sent = env.stats("fact.click", "tabbar_switch");
        ASSERT_EQ(sent.size() - before, c.cur ? 1u : 0u);
        if (c.cur) {
            // Comparing the serialised text also rules out additional keys.
            EXPECT_EQ(sent.back().dump(), (Json{{"c", "tabbar"},
                                                {"d", "switch"},
                                                {"cur", *c.cur},
                                                {"to", "summary"},
                                                {"switch_type", "ai"}})
                                              .dump());
        }
    }
}

// A switch to another video: the summary of the previous one goes, and work still under
// way for it leaves the new video's slice alone.
class AISummaryVideoSwitchTest : public testenv::AISummaryTest {
protected:
    void switchVideo() {
        // The side panel closed (it would otherwise turn to the series of the new video).
        store().dispatch(UpdateWindowStateAction{.style = WindowStyle::normal});
        // A switch is the new file id followed by the reset of the per-file features. The reset is
        // awaited, so callers see the slice already cleaned.
        store().dispatch(UpdateFileInfoAction{.fid = "v2"});
        testenv::waitFor(videoManager().resetFileFeatureStates());
    }
};

TEST_F(AISummaryVideoSwitchTest, TheNewVideoStartsIdleWithNothingOfThePreviousOne) {
    openDocTab();
    auto running = std::make_shared<const AIFullTextTask>(
        AIFullTextTask::fromJson(std::make_shared<const Json>(aiTask("t", 101, 1, 2000))));
    store().dispatch(AISummaryUpdateAction{.pageStatus = AISummaryPageStatus::generating,
                                           .vmFullText = VMFullText{running},
                                           .forceShowEntry = true,
                                           .isGrant = true,
                                           .manuscript = Json{{"user_right", "svip"}}});
    store().dispatch(PollingDocTaskAction{"v1", 0, true});
    // Must hold before the switch, or finding the poll disarmed afterwards would say nothing.
    ASSERT_TRUE(isAIDocPollingArmed());
    switchVideo();
    EXPECT_EQ(slice().pageStatus, AISummaryPageStatus::idle);
    EXPECT_FALSE(slice().forceShowEntry);
    EXPECT_FALSE(slice().manuscript);
    EXPECT_FALSE(slice().hasResult());
    // The grant survives the switch, unlike the results, the manuscript and the forced entry.
    EXPECT_TRUE(slice().isGrant);
    EXPECT_FALSE(isAIDocPollingArmed());
}

TEST_F(AISummaryVideoSwitchTest, WorkHeldAcrossTheSwitchLeavesTheNewVideoAlone) {
    struct Case {
        const char* name;
        std::string method;
        std::string path;
        // A function rather than a task already started, so the request goes out only once the
        // server has been told to hold it.
        std::function<toolkit::Task<void>()> start;
    };
    const std::vector<Case> cases = {
        {"entry check", "GET", "/ai/check", [] { return store().dispatch(checkAISummaryEntry(true)); }},
        {"submit", "POST", "/ai/manuscript/submit", [] { return store().dispatch(SubmitDocAction{}); }},
        {"retry", "POST", "/ai/manuscript/retry",
         [] {
             // Type 102 with status 3 is a failed abstract, the kind of task a retry is meant for.
             return store().dispatch(RetrySubTaskAction{
                 AITask::fromJson(Json{{"task_id", "v1_102"}, {"task_type", 102}, {"status", 3}})});
         }},
    };
    // The service knows the first video's tasks, so every call would succeed.
    store().dispatch(UpdateFileInfoAction{.fid = "v1"});
    // The submit reply lists a running task, so a continuation that ignored the switch would have
    // something to store and poll for.
    env.cloud.server.script("POST", "/ai/manuscript/submit", aiTasksReply({aiTask("v1_102", 102, 1, 10)}));
    env.cloud.server.script("POST", "/ai/manuscript/retry", aiTasksReply({}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openDocTab();
        // The round before ended on "v2", so the first video is made current again.
        store().dispatch(UpdateFileInfoAction{.fid = "v1"});
        // Held before the call starts, so the reply cannot arrive ahead of the switch.
        env.cloud.server.hold(c.method, c.path);
        auto outcome = probe::observe(c.start());
        // The switch must come while the call is truly in flight: its request has reached the
        // server and the task has not finished.
        testenv::detail::settleOnRealEvents(
            [&] { return env.cloud.server.requestsTo(c.path).size() > 0 && !outcome->done; }, 2000);
        switchVideo();
        // Taken after the reset and before the reply is released, so a later difference in the
        // slice can only come from the old video's work.
        const auto cleaned = store().state();
        env.cloud.server.release(c.method, c.path);
        testenv::continueOnCloud(outcome);
        env.shell.answerAll();
        EXPECT_EQ(store().state().aiSummary, cleaned.aiSummary);
        EXPECT_FALSE(isAIDocPollingArmed());
        // A retry overtaken by the switch must not tell the user that it failed, since the video
        // it was for is no longer open.
        EXPECT_FALSE(toast() && toast()->text == "重试失败");
        testenv::clock().advance(pelk::Toast::kDefaultLifetimeMs);
    }
}

}  // namespace ai_summary_tab_test
}  // namespace pelk
