/*
 * Runs the result handling and the polling of AI documents against a scripted server and a test
 * clock, then looks at the store slice, the requests sent, the statistics and the monitoring
 * records. The first fixture mostly passes a hand-built reply straight to handleDocResult, so one
 * reply's effect is seen without a timer; its first case starts from the entry check instead. The
 * second fixture seeds running tasks the same way, dispatches the polling action and moves the
 * clock. A server answer has to be scripted before the dispatch or clock step that sends its
 * request.
 */
#include <gtest/gtest.h>

#include "pelk_video_paly/biz/ai/ai_doc_polling.h"
#include "pelk_video_paly/biz/ai/ai_doc_result.h"
#include "pelk_video_paly/biz/ai/ai_summary_entry_check.h"
#include "pelk_video_paly/biz/ai/ai_summary_service.h"
#include "pelk_video_paly/biz/ai/ai_summary_tab.h"
#include "pelk_video_paly/biz/ai/video_ai_summary_page_actions.h"
#include "pelk_video_paly/store/video_actions.h"
#include "tests/pelk_video_paly/biz/ai/ai_summary_env.h"

namespace pelk {
namespace ai_doc_result_polling_test {

using testenv::aiTask;
using testenv::aiTasksReply;
using toolkit::Json;

constexpr const char* kResultPath = "/ai/manuscript/result";

class AIDocResultTest : public testenv::AISummaryTest {
protected:
    // Hands a result reply to the result handling as the poll would.
    void handle(const Json& tasks, const std::string& fid = "v1", bool enableBrel = false,
                bool first = false) {
        // The elapsed time is fixed at 42, which the cases find again as time_consuming in a
        // statistic and as the cost of a monitoring record.
        HttpReply reply;
        reply.data = Json{{"code", 0}, {"data", {{"task_list", tasks}}}};
        handleDocResult(reply, store(), 42, fid, true, enableBrel, first);
    }
    std::vector<Json> loadingStats() { return env.stats("fact.others", "ai_summary_loading_result"); }
};

TEST_F(AIDocResultTest, ACheckWithARunningAndAFinishedTaskFetchesBothAndShowsTheResults) {
    // Status 1 stands for a running task and 2 for a finished one; the 3000 is the gap task a asks
    // for before the next poll. Both ids go into one result request.
    env.cloud.server.script("GET", "/ai/check",
                            fake_cloud::HttpAnswer::json(
                                Json{{"code", 0},
                                     {"data",
                                      {{"grant_status", true},
                                       {"manuscript",
                                        {{"entry_support", true},
                                         {"submit_support", true},
                                         {"accessible", true},
                                         {"task_list", {aiTask("a", 102, 1, 3000), aiTask("t", 101, 2)}}}}}}}
                                    .dump()));
    env.cloud.server.script(
        "GET", kResultPath,
        aiTasksReply(
            {aiTask("a", 102, 1, 3000),
             Json{{"task_id", "t"},
                  {"task_type", 101},
                  {"status", 2},
                  {"transcription_detail",
                   {{"transcription",
                     {{"paragraphs",
                       {{{"paragraph_id", "p"}, {"words", {{{"id", "1"}, {"text", "你好"}}}}}}}}}}}}}));
    // This single dispatch covers the check and the result request that follows it, so the
    // expectations need no clock step.
    env.dispatch(checkAISummaryEntry(false));

    // One finished task is enough for success although task a still runs.
    EXPECT_EQ(slice().pageStatus, AISummaryPageStatus::success);
    const auto sent = results();
    // ASSERT stops the case here, because the next line indexes the list and must not do so when
    // it is empty.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(idsOf(sent[0]), (std::vector<std::string>{"a", "t"}));
    ASSERT_TRUE(slice().vmFullText);
    EXPECT_EQ(slice().vmFullText->task->data.fullText(), "你好");
    ASSERT_TRUE(slice().vmFullTextAbstract);
    EXPECT_TRUE(slice().vmFullTextAbstract->task->isRunning());
    const auto stats = loadingStats();
    ASSERT_EQ(stats.size(), 1u) << "only the finished task is reported";
    EXPECT_EQ(stats[0]["module"], "asr");
    EXPECT_EQ(stats[0]["content_type"], "0");
    EXPECT_FALSE(isAIDocPollingArmed()) << "the tab is not open";
}

TEST_F(AIDocResultTest, EachFinishedTaskIsReportedWithItsModule) {
    // Chapters are the one kind here that reports a section count: the two empty objects in
    // auto_chapters become section_num 2.
    const Json chapters = {
        {"task_id", "c"},
        {"task_type", 104},
        {"status", 2},
        {"auto_chapters_detail", {{"auto_chapters", Json::array({Json::object(), Json::object()})}}}};
    // Six tasks go in and five rows come out, since r has status 1 and still runs. Type 105
    // matches none of the four named modules and is reported as "unknow".
    handle({aiTask("t", 101, 2), aiTask("a", 102, 3), chapters, aiTask("m", 103, 4), aiTask("u", 105, 2),
            aiTask("r", 101, 1)});
    const auto stats = loadingStats();
    ASSERT_EQ(stats.size(), 5u);
    struct Expected {
        const char* module;
        const char* result;
        int status;
        // Held as Json because the value is either a number or the string "null".
        Json sectionNum;
    };
    // The rows follow the order of the tasks in the reply, as the loop compares by index. Statuses
    // 3 and 4 both give "fail", while loading_status keeps the raw number.
    const Expected expected[] = {{"asr", "success", 2, "null"},
                                 {"abstract", "fail", 3, "null"},
                                 {"section", "success", 2, 2},
                                 {"mindmap", "fail", 4, "null"},
                                 {"unknow", "success", 2, "null"}};
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(expected[i].module);
        EXPECT_EQ(stats[i]["module"], expected[i].module);
        EXPECT_EQ(stats[i]["loading_result"], expected[i].result);
        EXPECT_EQ(stats[i]["loading_status"], expected[i].status);
        EXPECT_EQ(stats[i]["section_num"], expected[i].sectionNum);
        EXPECT_EQ(stats[i]["content_type"], "1");
        EXPECT_EQ(stats[i]["time_consuming"], 42);
        EXPECT_EQ(stats[i]["file_type"], "video") << "the video's arguments come along";
    }
    EXPECT_EQ(stats[2]["task_id"], "c");
}

TEST_F(AIDocResultTest, TheStatusIsGeneratingOnlyWhileAllFourTasksRun) {
    const Json allRunning = {aiTask("a", 102, 1, 10), aiTask("c", 104, 1, 10), aiTask("m", 103, 1, 10),
                             aiTask("t", 101, 1, 10)};
    handle(allRunning);
    EXPECT_EQ(slice().pageStatus, AISummaryPageStatus::generating);
    // The transcript finished: it shows, and the three others still run.
    handle({aiTask("a", 102, 1, 10), aiTask("c", 104, 1, 10), aiTask("m", 103, 1, 10), aiTask("t", 101, 2)});
    EXPECT_EQ(slice().pageStatus, AISummaryPageStatus::success);
    EXPECT_FALSE(slice().vmFullText->task->isRunning());
    // A reply with only some of the tasks keeps the view models it does not carry.
    const auto transcript = slice().vmFullText;
    handle({aiTask("m", 103, 1, 10)});
    EXPECT_EQ(slice().vmFullText, transcript);
    // The finished transcript is still held, so a lone running mind map does not take the status
    // back to generating.
    EXPECT_EQ(slice().pageStatus, AISummaryPageStatus::success);
}

TEST_F(AIDocResultTest, AReplyForAnotherVideoChangesNothing) {
    // The whole state is compared, not just the AI slice, so a late reply for v0 may not touch
    // other parts of the store either.
    const auto before = store().state();
    const auto statsBefore = loadingStats().size();
    // enableBrel is on here, so the empty record list below cannot be put down to that switch
    // being off.
    handle({aiTask("t", 101, 2)}, "v0", true);
    EXPECT_EQ(store().state(), before);
    EXPECT_EQ(loadingStats().size(), statsBefore);
    EXPECT_TRUE(aiDocRecords().empty());
}

TEST_F(AIDocResultTest, PollsReportEachTaskToMonitoring) {
    // This call gives three records, one for each task. The next one passes first as false, and
    // its running task adds nothing, so the total stays three.
    handle({aiTask("t", 101, 1, 5), aiTask("a", 102, 2), aiTask("c", 104, 3)}, "v1", true, true);
    handle({aiTask("t", 101, 1, 5)}, "v1", true, false);
    const auto sent = aiDocRecords();
    ASSERT_EQ(sent.size(), 3u) << "a running task only on the first poll";
    EXPECT_EQ(sent[0].message, "AI文稿轮询中");
    EXPECT_TRUE(sent[0].success);
    // The dimensions are, in order, the video, the task, its kind and its state. The kinds have
    // other names than the statistics' modules: fullText here is asr there, and sectionSummary is
    // section.
    EXPECT_EQ(sent[0].dimensions[0], "v1");
    EXPECT_EQ(sent[0].dimensions[1], "t");
    EXPECT_EQ(sent[0].dimensions[2], "fullText");
    EXPECT_EQ(sent[0].dimensions[3], "running");
    EXPECT_EQ(sent[0].cost, 42.0);
    EXPECT_EQ(sent[1].message, "AI文稿轮询成功");
    EXPECT_EQ(sent[1].dimensions[3], "success");
    EXPECT_EQ(sent[2].message, "AI文稿失败");
    EXPECT_FALSE(sent[2].success);
    EXPECT_EQ(sent[2].dimensions[2], "sectionSummary");
}

class AIDocPollingTest : public testenv::AISummaryTest {
protected:
    // Four running tasks in the slice, as a check left them.
    void runningTasks(const std::vector<std::int64_t>& gaps) {
        Json tasks = Json::array();
        // Gap number i goes to task "id" + i with types[i], so gaps may hold at most four values.
        // For example {3000, 5000} gives id0 of type 102 with gap 3000 and id1 of type 104 with
        // gap 5000.
        const int types[] = {102, 104, 103, 101};
        for (std::size_t i = 0; i < gaps.size(); ++i)
            tasks.push_back(aiTask("id" + std::to_string(i), types[i], 1, gaps[i]));
        HttpReply reply;
        reply.data = Json{{"code", 0}, {"data", {{"task_list", tasks}}}};
        handleDocResult(reply, store(), 0, "v1", false);
    }
    void poll(bool first = true) {
        // The time comes from the test clock, so it agrees with the steps the cases take.
        store().dispatch(PollingDocTaskAction{"v1", testenv::clock().nowMs(), first});
    }
};

TEST_F(AIDocPollingTest, TheNextCycleComesAfterTheLongestGapAndAsksForEveryRunningTask) {
    openDocTab();
    // The wait is the largest gap, 5000, not the first one or the sum. The task with gap 0 does
    // not shorten it and is still asked for.
    runningTasks({3000, 5000, 0, 1000});
    poll();
    // One millisecond short of the 5000, so nothing may have been sent yet; advanceToPoll(1) adds
    // the last one.
    testenv::clock().advance(4999);
    EXPECT_TRUE(results().empty());
    env.cloud.server.script("GET", kResultPath,
                            aiTasksReply({aiTask("id0", 102, 1, 2000), aiTask("id1", 104, 1, 2000),
                                          aiTask("id2", 103, 1, 2000), aiTask("id3", 101, 2)}));
    advanceToPoll(1);
    ASSERT_EQ(results().size(), 1u);
    EXPECT_EQ(idsOf(results()[0]), (std::vector<std::string>{"id0", "id1", "id2", "id3"}));
    EXPECT_EQ(results()[0].queryValue("video_fid"), "v1");
    EXPECT_EQ(slice().pageStatus, AISummaryPageStatus::success);
    // The transcript finished; the three others are asked for again.
    EXPECT_TRUE(isAIDocPollingArmed());
    // A failed task, status 3, ends its polling just as a finished one does.
    env.cloud.server.script(
        "GET", kResultPath,
        aiTasksReply({aiTask("id0", 102, 2), aiTask("id1", 104, 2), aiTask("id2", 103, 3)}));
    // The gap comes from the latest reply, so this cycle is due after 2000 and no longer after
    // 5000.
    advanceToPoll(2000);
    ASSERT_EQ(results().size(), 2u);
    EXPECT_EQ(idsOf(results()[1]), (std::vector<std::string>{"id0", "id1", "id2"}));
    EXPECT_FALSE(isAIDocPollingArmed()) << "nothing runs any more";
}

TEST_F(AIDocPollingTest, NothingIsArmedWithoutARunningTaskOrAGap) {
    openDocTab();
    // The first round has no tasks at all, the second two running tasks with gap 0. A longest gap
    // of 0 means no timer, not a poll at once.
    for (const auto& gaps : {std::vector<std::int64_t>{}, std::vector<std::int64_t>{0, 0}}) {
        runningTasks(gaps);
        poll();
        EXPECT_FALSE(isAIDocPollingArmed());
    }
}

TEST_F(AIDocPollingTest, ACycleDueWhileTheTabIsClosedSendsAndArmsNothingUntilTheTabOpens) {
    openDocTab();
    runningTasks({3000});
    // A single running task does not make the page generating, so the status is set by hand.
    store().dispatch(AISummaryUpdateAction{.pageStatus = AISummaryPageStatus::generating});
    poll();
    openDocTab(false);
    testenv::clock().advance(3000);
    testenv::clock().flush();
    EXPECT_TRUE(results().empty());
    EXPECT_FALSE(isAIDocPollingArmed());
    // Opening the tab arms the next cycle at once.
    openDocTab();
    env.dispatch(ClickAISummayTabAction{});
    EXPECT_TRUE(isAIDocPollingArmed());
    env.cloud.server.script("GET", kResultPath, aiTasksReply({aiTask("id0", 102, 2)}));
    // Opening the tab arms a timer but sends nothing by itself: the cycle waits the stored gap of
    // 3000 again, and one request is the total.
    advanceToPoll(3000);
    EXPECT_EQ(results().size(), 1u);
}

TEST_F(AIDocPollingTest, CleaningTheSummaryStopsPolling) {
    openDocTab();
    runningTasks({3000});
    poll();
    env.dispatch(cleanAISummary());
    EXPECT_FALSE(isAIDocPollingArmed());
    // Far past the gap of 3000, so a timer left behind would have fired by now and shown up as a
    // request.
    testenv::clock().advance(10000);
    EXPECT_TRUE(results().empty());
    EXPECT_EQ(slice().pageStatus, AISummaryPageStatus::idle);
    EXPECT_FALSE(slice().hasResult());
}

TEST_F(AIDocPollingTest, AFailingPollEndsPollingKeepsThePageAndReachesTheUncaughtErrorHandler) {
    openDocTab();
    runningTasks({3000});
    // A copy taken before the poll, so the comparison at the end shows that the failure wrote
    // nothing to the slice.
    const auto before = slice();
    poll();
    env.cloud.server.script("GET", kResultPath,
                            fake_cloud::HttpAnswer::json(R"({"code":403,"msg":"忙"})", 403));
    advanceToPoll(3000);
    // The error surfaces once, and the single request shows that the poll is not tried again.
    ASSERT_EQ(uncaught.size(), 1u);
    EXPECT_EQ(results().size(), 1u);
    EXPECT_FALSE(isAIDocPollingArmed());
    EXPECT_EQ(slice(), before);
}

}  // namespace ai_doc_result_polling_test
}  // namespace pelk
