/*
 * Checks the transcript requests and the actions that submit, retry, export and buy, with a fake
 * cloud answering the requests and a fake shell taking the calls to the main window. Actions are
 * dispatched to the store, and the tests then read the requests sent, the store's slice, the toast
 * and the statistics. Requests and statistics pile up within a test, so the table tests count them
 * before a row or read the latest entry. Toasts live on the test clock, so the refusal tables
 * advance it between rows.
 */
#include "pelk_video_paly/biz/ai/ai_doc_actions.h"

#include <gtest/gtest.h>

#include "pelk_video_paly/biz/ai/ai_request.h"
#include "pelk_video_paly/biz/ai/ai_summary_service.h"
#include "pelk_video_paly/biz/ai/video_ai_summary_page_actions.h"
#include "pelk_video_paly/biz/common/show_strong_toast.h"
#include "pelk_video_paly/store/video_actions.h"
#include "pelk_video_paly/utils/common_util.h"
#include "tests/pelk_video_paly/biz/ai/ai_summary_env.h"

namespace pelk {
namespace ai_doc_actions_test {

using fake_cloud::HttpAnswer;
using testenv::aiTask;
using testenv::aiTasksReply;
using toolkit::Json;

constexpr const char* kSubmit = "/ai/manuscript/submit";
constexpr const char* kRetry = "/ai/manuscript/retry";
constexpr const char* kExport = "/ai/manuscript/export";

class AIDocRequestsTest : public testenv::AISummaryTest {};

TEST_F(AIDocRequestsTest, EveryCallCarriesTheRequestIdTheEntryAndItsKeys) {
    const std::vector<std::string> none;
    const std::vector<std::string> two{"a", "b"};
    // The four calls run one after another on the same video, so one loop can check what their
    // queries share before the bodies are compared one by one.
    testenv::runOnCloud(queryAIDocResult(none, "v1"));
    testenv::runOnCloud(submitAIDocTask("free_limit", "v1"));
    testenv::runOnCloud(retrySubmitAIDocTask(two, "v1"));
    testenv::runOnCloud(exportAIDoc("a_文稿.pdf", "t", ExportType::pdf, "v1"));
    for (const char* path : {"/ai/manuscript/result", kSubmit, kRetry, kExport}) {
        SCOPED_TRACE(path);
        const auto sent = env.aiRequests(path);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].queryValue("entry"), "video_player");
        // The id is the MD5 of the video id, a hyphen and the time in milliseconds. It can be
        // rebuilt from the recorded time because the id is made and the request sent at the same
        // reading of the test clock.
        EXPECT_EQ(sent[0].queryValue("req_id"),
                  CommonUtil::generateMd5("v1-" + std::to_string(sent[0].atMs)));
    }
    const auto result = env.aiRequests("/ai/manuscript/result")[0];
    EXPECT_EQ(result.method, "GET");
    EXPECT_EQ(result.queryValue("task_ids"), "") << "an empty id list";
    EXPECT_EQ(result.queryValue("video_fid"), "v1");
    EXPECT_EQ(bodyOf(env.aiRequests(kSubmit)[0]).dump(),
              (Json{{"video_fid", "v1"}, {"user_right", "free_limit"}}).dump());
    // Several ids travel as one string joined by commas, {"a", "b"} becoming "a,b", and not as a
    // JSON array.
    EXPECT_EQ(bodyOf(env.aiRequests(kRetry)[0]).dump(),
              (Json{{"video_fid", "v1"}, {"task_ids", "a,b"}}).dump());
    EXPECT_EQ(bodyOf(env.aiRequests(kExport)[0]).dump(),
              (Json{{"task_id", "t"}, {"video_fid", "v1"}, {"type", 2}, {"file_name", "a_文稿.pdf"}}).dump());
}

// A long video's transcript is larger than other replies may be (two hours with every
// word's timing come to about 7 MB).
TEST_F(AIDocRequestsTest, AResultIsReadPastTheUsualReplyBound) {
    // 5 MiB in a single word, 5242880 bytes, is enough to pass the bound that other replies keep
    // to.
    const std::string longText(5 * 1024 * 1024, 'a');
    const Json transcript = {
        {"task_id", "t"},
        {"task_type", 101},
        {"status", 2},
        {"transcription_detail",
         {{"transcription",
           {{"paragraphs", {{{"paragraph_id", "p"}, {"words", {{{"id", "1"}, {"text", longText}}}}}}}}}}}};
    env.cloud.server.script("GET", "/ai/manuscript/result", aiTasksReply({transcript}));
    const std::vector<std::string> ids{"t"};
    AIDocResultReply result = testenv::waitForIo(queryAIDocResult(ids, "v1"), 30000);
    // The words come out of the body, read straight into the transcript.
    EXPECT_EQ(
        result.reply.data["data"]["task_list"][0]["transcription_detail"]["transcription"]["paragraphs"],
        Json::array());
    // Transcripts are keyed by the task's position in task_list, so key 0 belongs to the first
    // task. The two halves are put together again below, and the transcript is moved out of the
    // reply, which must not be read for it afterwards.
    ASSERT_EQ(result.transcripts.count(0), 1u);
    const auto task =
        AIFullTextTask::fromJson(std::make_shared<const Json>(result.reply.data["data"]["task_list"][0]),
                                 std::move(result.transcripts[0]));
    EXPECT_EQ(task.data.fullText().size(), longText.size());
}

class SubmitDocTest : public testenv::AISummaryTest {};

TEST_F(SubmitDocTest, TheUserRightFollowsTheMembershipAndTheFreeAllowance) {
    struct Case {
        std::string member;
        bool freeLimit;
        std::string right;
    };
    // A free allowance wins over membership: SUPER_VIP sends "svip" without it but "free_limit"
    // with it. An ordinary user without an allowance sends an empty right and still submits.
    const Case cases[] = {{"SUPER_VIP", false, "svip"},
                          {"Z_VIP", false, "zvip"},
                          {"NORMAL", false, ""},
                          {"NORMAL", true, "free_limit"},
                          {"SUPER_VIP", true, "free_limit"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.member + (c.freeLimit ? " free" : ""));
        setMember(c.member);
        store().dispatch(
            AISummaryUpdateAction{.manuscript = Json{{"user_right", c.freeLimit ? "free_limit" : "svip"}}});
        // The empty task list gives nothing to fetch or poll afterwards; this test is about the
        // body sent.
        env.cloud.server.script("POST", kSubmit, aiTasksReply({}));
        env.dispatch(SubmitDocAction{});
        EXPECT_EQ(bodyOf(env.aiRequests(kSubmit).back())["user_right"], c.right);
    }
}

TEST_F(SubmitDocTest, TheSubmittedTasksAreFetchedAfterTheGapAndThenPolled) {
    openDocTab();
    // Set before dispatching, since the action waits this long between the submission and the
    // first result request.
    service->submitGapMs = 1500;
    env.dispatch(SubmitDocAction{});
    const auto submits = env.aiRequests(kSubmit);
    ASSERT_EQ(submits.size(), 1u);
    ASSERT_EQ(results().size(), 1u);
    EXPECT_EQ(results()[0].atMs - submits[0].atMs, 1500);
    // The ids are asked for in the order 101, 102, 104, 103, with the chapters ahead of the mind
    // map, so sorting them by type would fail here.
    EXPECT_EQ(idsOf(results()[0]), (std::vector<std::string>{"v1_101", "v1_102", "v1_104", "v1_103"}));
    const auto stats = env.stats("fact.others", "ai_summary_generation_result");
    // One report for each of the four submitted tasks, made with the status that the submission
    // returned. Status 1 is a task still running, so no error code goes with it.
    ASSERT_EQ(stats.size(), 4u);
    EXPECT_EQ(stats[0]["task_type"], 101);
    EXPECT_EQ(stats[0]["task_status"], 1);
    EXPECT_EQ(stats[0]["task_id"], "v1_101");
    EXPECT_FALSE(stats[0].contains("error_code"));
    // Still running after the first result request: generating, and polled.
    EXPECT_EQ(slice().pageStatus, AISummaryPageStatus::generating);
    EXPECT_TRUE(isAIDocPollingArmed());
    // The next poll finds the tasks finished, which turns the page to success and also ends the
    // polling.
    advanceToPoll(service->gapMs);
    EXPECT_EQ(slice().pageStatus, AISummaryPageStatus::success);
    EXPECT_FALSE(isAIDocPollingArmed());
    ASSERT_TRUE(slice().vmSectionSummary);
    ASSERT_TRUE(slice().vmSectionSummary->mind);
    // Chapters and mind map share one section but are separate tasks, 104 in `model` and 103 in
    // `mind`, so both have to arrive.
    EXPECT_EQ(slice().vmSectionSummary->mind->taskStatus, AITaskStatus::success);
    EXPECT_EQ(slice().vmSectionSummary->model->data.size(), 3u);
    EXPECT_FALSE(slice().vmFullText->task->data.fullText().empty());
}

// Three outcomes share one path: the refusal's code and the membership choose the page, and a
// purchase also pauses the video and calls the main window.
TEST_F(SubmitDocTest, RefusalsLeadToThePurchasePageTheAllowancePageOrTheErrorPage) {
    struct Case {
        std::string name;
        std::string member;
        HttpAnswer reply;
        AISummaryPageStatus status;
        std::optional<Json> pay;               // the purchase request's data
        std::optional<std::string> toastText;  // a failure strong toast
        std::optional<AIPageErr> err;
    };
    // Body code and HTTP status are set apart, so that the same refusal can arrive as an error
    // reply and inside a 200 reply; both must lead to the same page.
    const auto refusal = [](int code, int status) {
        return HttpAnswer::json(Json{{"code", code}, {"msg", "本月次数已用完"}}.dump(), status);
    };
    // Codes 100301 and 100302 both count as a used-up allowance, and the membership decides what
    // follows. NORMAL goes to the purchase page, SUPER_VIP too but with the "zvip" tab asked for,
    // and Z_VIP gets the allowance page with a toast. Other codes end on the error page with the
    // server's message.
    const std::vector<Case> cases = {
        {"free user out of allowance", "NORMAL", refusal(100302, 400), AISummaryPageStatus::paying,
         Json{{"name", "openPay"}, {"entry", "aiplayer_summary_times"}}, std::nullopt, std::nullopt},
        {"SVIP out of allowance", "SUPER_VIP", refusal(100301, 400), AISummaryPageStatus::paying,
         Json{{"name", "openPay"}, {"entry", "aiplayer_summary_times"}, {"hopeTab", "zvip"}}, std::nullopt,
         std::nullopt},
        {"SVIP+ out of allowance", "Z_VIP", refusal(100302, 400), AISummaryPageStatus::countLimit,
         std::nullopt, "本月次数已用完", std::nullopt},
        {"another refusal", "NORMAL", refusal(100401, 400), AISummaryPageStatus::err, std::nullopt,
         std::nullopt, AIPageErr::bizErr("本月次数已用完")},
        {"a refusal without an error status", "NORMAL", refusal(100302, 200), AISummaryPageStatus::paying,
         Json{{"name", "openPay"}, {"entry", "aiplayer_summary_times"}}, std::nullopt, std::nullopt},
        {"another refusal without an error status", "NORMAL", refusal(5, 200), AISummaryPageStatus::err,
         std::nullopt, std::nullopt, AIPageErr::bizErr("本月次数已用完")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setMember(c.member);
        // Both counts are taken before the dispatch, because earlier rows have left their requests
        // and reports in the same environment.
        const auto paysBefore = env.payRequests();
        const auto statsBefore = env.stats("fact.others", "ai_summary_generation_result").size();
        env.cloud.server.script("POST", kSubmit, c.reply);
        testenv::PauseWatch pauses(env.shell);
        env.dispatch(SubmitDocAction{});
        EXPECT_EQ(slice().pageStatus, c.status);
        EXPECT_EQ(pauses.pauses, c.pay ? 1 : 0) << "only the purchase page pauses the video";
        if (c.pay) {
            // If the main window had been called first, the count seen at the pause would already
            // be one higher. Equality shows that the video pauses before the purchase page opens.
            EXPECT_EQ(pauses.mainWindowRequestsAtFirstPause, paysBefore);
        }
        env.expectPayRequest(paysBefore, c.pay);
        testenv::expectFailToast(c.toastText);
        if (c.err) {
            EXPECT_EQ(slice().pageErr, c.err);
        }
        const auto stats = env.stats("fact.others", "ai_summary_generation_result");
        // A refusal inside a 200 reply adds exactly one report, with type 0 because there is no
        // task to name and status 3 for failure. The rows with status 400 leave the count
        // unchecked.
        if (c.reply.status == 200) {
            ASSERT_EQ(stats.size() - statsBefore, 1u);
            EXPECT_EQ(stats.back()["task_type"], 0);
            EXPECT_EQ(stats.back()["task_status"], 3);
        }
        // A refused submission has no tasks, so neither a result request nor a poll may follow.
        EXPECT_TRUE(results().empty());
        EXPECT_FALSE(isAIDocPollingArmed());
        // Outlives the toast of this row, so that the next row does not find it still showing.
        testenv::clock().advance(Toast::kDefaultLifetimeMs);
    }
}

TEST_F(SubmitDocTest, NoAnswerEndsOnTheNetworkOrDefaultError) {
    // The request is dropped in both rounds. What differs is the connectivity reading, and that
    // alone picks the network error or the default one.
    for (const auto connection : {toolkit::ConnectivityResult::none, toolkit::ConnectivityResult::wifi}) {
        env.connection->result = connection;
        env.cloud.answerOrDrop("POST", kSubmit, std::nullopt);
        env.dispatch(SubmitDocAction{});
        EXPECT_EQ(slice().pageStatus, AISummaryPageStatus::err);
        EXPECT_EQ(slice().pageErr, connection == toolkit::ConnectivityResult::none ? AIPageErr::netErr()
                                                                                   : AIPageErr::defaultErr());
    }
}

TEST_F(SubmitDocTest, BuyingOpensThePurchasePage) {
    for (const auto& member : {std::string("SUPER_VIP"), std::string("NORMAL")}) {
        setMember(member);
        const auto outcome = probe::observe(store().dispatch(buyAISummaryService()));
        // The purchase action finishes when the shell replies, so `done` would still be false
        // before this call.
        env.shell.answerAll();
        EXPECT_TRUE(outcome->done) << "done once the shell answered";
        const auto data = env.shell.requests("sys.evokeMainWindow").back()["data"];
        EXPECT_EQ(data["entry"], "aiplayer_summary_times");
        // Asking for a tab is tied to membership: SUPER_VIP sends hopeTab, and NORMAL must leave
        // the key out altogether rather than send it empty.
        EXPECT_EQ(data.contains("hopeTab"), member == "SUPER_VIP");
    }
}

class RetrySubTaskTest : public testenv::AISummaryTest {};

TEST_F(RetrySubTaskTest, ARetriedTaskShowsGeneratingBeforeAnyPoll) {
    openDocTab();
    const Json failed = aiTask("v1_102", 102, 3);
    // The reply carries no tasks, so the running state checked below comes from the action itself
    // and not from the server.
    env.cloud.server.script("POST", kRetry, aiTasksReply({}));
    env.dispatch(RetrySubTaskAction{AITask::fromJson(failed)});
    ASSERT_TRUE(slice().vmFullTextAbstract);
    const auto& task = *slice().vmFullTextAbstract->task;
    EXPECT_TRUE(task.isRunning());
    EXPECT_EQ(task.msg, "生成中...");
    // The placeholder keeps the failed task's id, so later results can still be asked for under
    // it.
    EXPECT_EQ(task.taskId, "v1_102");
    EXPECT_TRUE(results().empty());
    EXPECT_EQ(bodyOf(env.aiRequests(kRetry)[0])["task_ids"], "v1_102");
    EXPECT_FALSE(isAIDocPollingArmed()) << "the failed task asked for no gap";
}

TEST_F(RetrySubTaskTest, AMindMapOrChaptersRetryNeedsTheSectionHeld) {
    // A copy of the whole state, compared below to show that the slice is unchanged when there is
    // no section to hold the mind map.
    const auto before = store().state();
    env.cloud.server.script("POST", kRetry, aiTasksReply({}));
    env.dispatch(RetrySubTaskAction{AITask::fromJson(aiTask("m", 103, 3))});
    EXPECT_EQ(store().state().aiSummary, before.aiSummary);

    auto chapters = std::make_shared<const AISectionSummaryTask>(
        AISectionSummaryTask::fromJson(std::make_shared<const Json>(aiTask("c", 104, 2))));
    // Now the chapters are held, with no mind map yet, which gives the retried task a section to
    // go into.
    store().dispatch(AISummaryUpdateAction{.vmSectionSummary = VMSectionSummary{chapters, nullptr}});
    env.cloud.server.script("POST", kRetry, aiTasksReply({}));
    env.dispatch(RetrySubTaskAction{AITask::fromJson(aiTask("m", 103, 3))});
    // This compares pointers: the section must keep the very same chapters object while its mind
    // map is replaced.
    EXPECT_EQ(slice().vmSectionSummary->model, chapters);
    ASSERT_TRUE(slice().vmSectionSummary->mind);
    EXPECT_TRUE(slice().vmSectionSummary->mind->isRunning());
}

TEST_F(RetrySubTaskTest, AFailedRetryOnlyShowsAToast) {
    const auto before = store().state();
    env.cloud.server.script("POST", kRetry, HttpAnswer::json(R"({"code":1,"msg":"x"})", 400));
    env.dispatch(RetrySubTaskAction{AITask::fromJson(aiTask("a", 102, 3))});
    // The failed task stays in place, so that the user can try again.
    EXPECT_EQ(store().state().aiSummary, before.aiSummary);
    ASSERT_TRUE(toast());
    // The toast has a fixed text; the server's message "x" is not shown.
    EXPECT_EQ(toast()->text, "重试失败");
    testenv::clock().advance(Toast::kDefaultLifetimeMs);
}

class ExportDocTest : public testenv::AISummaryTest {
protected:
    // Sets up what an export reads from the store: the file name, a page in the success state and
    // a finished transcript with id "t9". A test that wants no transcript has to clear the slice
    // again.
    ExportDocTest() {
        store().dispatch(UpdateFileInfoAction{.fileName = "lesson-3.mp4"});
        auto transcript = std::make_shared<const AIFullTextTask>(
            AIFullTextTask::fromJson(std::make_shared<const Json>(aiTask("t9", 101, 2))));
        store().dispatch(AISummaryUpdateAction{.pageStatus = AISummaryPageStatus::success,
                                               .vmFullText = VMFullText{transcript}});
    }
    std::vector<Json> exportResults() { return env.stats("fact.others", "ai_summary_export_result"); }
};

TEST_F(ExportDocTest, ASuccessfulExportOffersToShowTheFileInItsFolder) {
    env.dispatch(ExportDocAction{DocPanelExportOption{ExportType::pdf, false}});
    const auto sent = bodyOf(env.aiRequests(kExport).at(0));
    // The name comes from the video's: "lesson-3.mp4" loses its extension and gains "_文稿" and the
    // extension of the chosen format.
    EXPECT_EQ(sent["file_name"], "lesson-3_文稿.pdf");
    EXPECT_EQ(sent["type"], 2);
    EXPECT_EQ(sent["task_id"], "t9");
    ASSERT_TRUE(toast());
    EXPECT_EQ(*toast(), (ToastMessage{.text = "已导出到视频所在目录",
                                      .type = ToastType::strong,
                                      .clickable = true,
                                      .duration = 3000,
                                      .icon = kToastSuccessIcon,
                                      .buttonText = "去查看"}));
    const auto results = exportResults();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]["result"], "success");
    EXPECT_EQ(results[0]["export_format"], "pdf");
    EXPECT_TRUE(results[0].contains("time_consuming"));
    EXPECT_EQ(env.stats("fact.exposure", "ai_summary_export_toast").size(), 1u);

    testenv::PauseWatch pauses(env.shell);
    EXPECT_EQ(pauses.pauses, 0) << "the export itself leaves the video playing";
    // The folder opens from the toast's button, so this has to happen while the toast still shows
    // and before the clock is advanced.
    Toast::tapButton();
    env.shell.answerAll();
    EXPECT_EQ(env.stats("fact.click", "ai_summary_export_toast").at(0)["export_format"], "pdf");
    EXPECT_EQ(pauses.pauses, 1);
    // No call to the main window has been made before in this test, so a count of 0 at the pause
    // puts the pause ahead of the folder request.
    EXPECT_EQ(pauses.mainWindowRequestsAtFirstPause, 0u) << "the video pauses before the folder opens";
    const auto open = env.shell.requests("sys.evokeMainWindow");
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0]["data"].dump(), (Json{{"name", "openCloudFolderWithAnchor"},
                                            {"fid", "export_1"},
                                            {"dirFid", "dir_v1"},
                                            {"dirName", ""}})
                                          .dump());
    // The toast is gone after its 3000 ms, the hide delay and the fade have all passed; a shorter
    // advance could still find it on screen.
    testenv::clock().advance(3000 + Toast::kHideDelayMs + Toast::kFadeMs);
    EXPECT_FALSE(toast());
    EXPECT_EQ(slice().pageStatus, AISummaryPageStatus::success);
}

TEST_F(ExportDocTest, FailuresShowTheirToastOrPurchasePageAndReportTheirCode) {
    struct Case {
        std::string name;
        std::string member;
        std::optional<HttpAnswer> reply;  // none: the connection drops
        std::string result;
        std::int64_t code;
        std::optional<std::string> toastText;
        std::optional<Json> pay;
    };
    const auto refusal = [](int code, const std::string& msg, int status = 400) {
        return HttpAnswer::json(Json{{"code", code}, {"msg", msg}}.dump(), status);
    };
    // `result` is "pay" for the two allowance codes and "fail" for the rest, even where a full
    // drive, 95009, leads SUPER_VIP to the purchase page. A full drive shows its own text instead
    // of the server's "满了", an empty message falls back to a default text, and a dropped
    // connection is reported as code -1.
    const std::vector<Case> cases = {
        {"drive full for SVIP", "SUPER_VIP", refusal(95009, "满了"), "fail", 95009, std::nullopt,
         Json{{"name", "openPay"}, {"entry", "aiplayer_summary_space"}, {"hopeTab", "zvip"}}},
        {"drive full for SVIP+", "Z_VIP", refusal(95009, "满了"), "fail", 95009, "网盘空间不足，文稿导出失败",
         std::nullopt},
        {"allowance for a free user", "NORMAL", refusal(100301, "次数用完"), "pay", 100301, std::nullopt,
         Json{{"name", "openPay"}, {"entry", "aiplayer_summary_export"}}},
        {"allowance for SVIP+", "Z_VIP", refusal(100302, "次数用完"), "pay", 100302, "次数用完",
         std::nullopt},
        {"another refusal", "NORMAL", refusal(7, "稍后再试"), "fail", 7, "稍后再试", std::nullopt},
        {"another refusal without a message", "NORMAL", refusal(7, ""), "fail", 7,
         "文稿原文导出失败，请稍后重试", std::nullopt},
        {"no answer", "NORMAL", std::nullopt, "fail", -1, "文稿原文导出失败，请稍后重试", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setMember(c.member);
        env.cloud.answerOrDrop("POST", kExport, c.reply);
        const auto paysBefore = env.payRequests();
        testenv::PauseWatch pauses(env.shell);
        env.dispatch(ExportDocAction{DocPanelExportOption{ExportType::docx, false}});
        EXPECT_EQ(pauses.pauses, c.pay ? 1 : 0) << "only the purchase page pauses the video";
        if (c.pay) {
            EXPECT_EQ(pauses.mainWindowRequestsAtFirstPause, paysBefore);
        }
        const auto result = exportResults().back();
        EXPECT_EQ(result["result"], c.result);
        EXPECT_EQ(result["error_code"], c.code);
        // The report names the format in its own way: docx goes out as "word", while pdf stays
        // "pdf".
        EXPECT_EQ(result["export_format"], "word");
        EXPECT_EQ(result["task_id"], "t9");
        testenv::expectFailToast(c.toastText);
        env.expectPayRequest(paysBefore, c.pay);
        // A failed export leaves the page as it was; it shows in the toast, the purchase page and
        // the report alone.
        EXPECT_EQ(slice().pageStatus, AISummaryPageStatus::success);
        testenv::clock().advance(Toast::kDefaultLifetimeMs);
    }
}

TEST_F(ExportDocTest, WithoutATranscriptOnlyTheStartToastShows) {
    // Removes the transcript that the constructor stored, which leaves the export no task id to
    // send.
    store().dispatch(AISummaryUpdateAction{.clean = true});
    env.dispatch(ExportDocAction{DocPanelExportOption{ExportType::txt, true}});
    EXPECT_TRUE(env.aiRequests(kExport).empty());
    ASSERT_TRUE(toast());
    // With no request there is no outcome either, so the start toast is not replaced by a result
    // toast.
    EXPECT_EQ(toast()->text, "文稿原文正在导出");
    EXPECT_EQ(toast()->type, ToastType::strong);
    EXPECT_TRUE(exportResults().empty());
    testenv::clock().advance(Toast::kDefaultLifetimeMs);
}

}  // namespace ai_doc_actions_test
}  // namespace pelk
