/*
 * Follows a courseware export from the request to the file in the user's drive. An export either
 * finishes with the first answer or is polled by a timer after the gap the service names, and its
 * end is reported as an event and shown as a toast or a purchase page. The timer belongs to the
 * current export, so a second export or a switch to another video has to stop it. The fake
 * service's exportPolls and exportGapMs settle which way a test goes.
 */
#include "pelk_video_paly/biz/courseware/course_export.h"

#include <gtest/gtest.h>

#include "pelk_video_paly/biz/common/show_strong_toast.h"
#include "tests/pelk_video_paly/biz/courseware/course_env.h"

namespace pelk {
namespace course_export_test {

using fake_cloud::HttpAnswer;
using toolkit::Json;
using Type = CourseExportOption::ExportType;

constexpr const char* kExport = "/ai/courseware/export";
// Asked by the poll only; its request count shows whether a poll ran.
constexpr const char* kExportResult = "/ai/courseware/export/result";

// The finished courseware of the fixture video, on screen.
class CourseExportTest : public testenv::CoursewareTest {
protected:
    CourseExportTest() {
        // The file name is needed as well, because the exported file is named after it.
        store().dispatch(UpdateFileInfoAction{.fid = "drive_v4", .fileName = "lesson-3.mp4"});
        store().dispatch(CourseUpdateAction{.support = support(true, true, "course_v4")});
        env.dispatch(checkOpenPanelCourse());
    }
    std::vector<Json> results() { return events("ai_ppt_export_result"); }
    // Needs an export to have been started, since both the data and the export are read without a
    // check. Call it again after each dispatch, because a new export takes the old one's place.
    const CourseExportData& current() { return *slice().data->currentExport; }
};

TEST_F(CourseExportTest, AWordExportIsNamedAfterTheVideoAndPolledUntilItsFileIsThere) {
    env.dispatch(exportCourse("drive_v4", {Type::doc}));
    const auto sent = env.aiRequests(kExport);
    ASSERT_EQ(sent.size(), 1u);
    // The video's extension is dropped before the ending is added: lesson-3.mp4 becomes
    // lesson-3_课件.doc.
    EXPECT_EQ(bodyOf(sent[0]).dump(), (Json{{"video_fid", "drive_v4"},
                                            {"course_id", "course_drive_v4"},
                                            {"type", 1},
                                            {"file_name", "lesson-3_课件.doc"}})
                                          .dump());
    EXPECT_EQ(env.stats("fact.click", "ai_ppt_export").at(0)["export_format"], "word");
    ASSERT_TRUE(slice().data->currentExport);
    // The first answer leaves the export running: a timer is set, and no result is reported yet.
    EXPECT_FALSE(current().finish());
    ASSERT_TRUE(current().timer && current().timer->isActive());
    EXPECT_TRUE(results().empty());

    // Exactly one gap passes, so exactly one poll is due, and its answer already brings the file.
    advanceAndSettle(service->exportGapMs);
    ASSERT_EQ(env.aiRequests(kExportResult).size(), 1u);
    EXPECT_EQ(env.aiRequests(kExportResult)[0].queryValue("fid"), "drive_v4");
    ASSERT_TRUE(toast());
    EXPECT_EQ(toast()->text, "已导出到视频所在目录");
    const auto result = results().at(0);
    EXPECT_EQ(result["result"], "success");
    EXPECT_EQ(result["export_format"], "word");
    // The time reported runs from the start of the export, so it includes the gap waited before
    // the poll.
    EXPECT_GE(result["time_consuming"].get<std::int64_t>(), service->exportGapMs);
}

TEST_F(CourseExportTest, AnExportFinishedAtOnceOffersItsFolder) {
    // With no polls needed the file comes with the first answer, so the result endpoint must stay
    // unused.
    service->exportPolls = 0;
    env.dispatch(exportCourse("drive_v4", {Type::pdf}));
    EXPECT_TRUE(env.aiRequests(kExportResult).empty());
    ASSERT_TRUE(toast());
    EXPECT_EQ(*toast(), (ToastMessage{.text = "已导出到视频所在目录",
                                      .type = ToastType::strong,
                                      .clickable = true,
                                      .duration = 3000,
                                      .icon = kToastSuccessIcon,
                                      .buttonText = "去查看"}));
    EXPECT_EQ(env.stats("fact.exposure", "ai_ppt_export_toast").at(0)["export_format"], "pdf");

    // Set up before the tap, so that it sees the first pause and what had been requested by then.
    testenv::PauseWatch pauses(env.shell);
    Toast::tapButton();
    env.shell.answerAll();
    EXPECT_EQ(env.stats("fact.click", "ai_ppt_export_toast").at(0)["export_format"], "pdf");
    EXPECT_EQ(pauses.pauses, 1);
    // No request to the main window had gone out when the video paused, which proves the order of
    // the two.
    EXPECT_EQ(pauses.mainWindowRequestsAtFirstPause, 0u) << "the video pauses before the folder opens";
    const auto open = env.shell.requests("sys.evokeMainWindow");
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0]["data"]["name"], "openCloudFolderWithAnchor");
    EXPECT_EQ(open[0]["data"]["fid"], current().fid);
    EXPECT_EQ(open[0]["data"]["dirFid"], "dir_drive_v4");
    // Guards the fid comparison above, which would also pass if both sides were empty.
    EXPECT_FALSE(current().fid.empty());
}

TEST_F(CourseExportTest, ASecondExportStopsTheFirstOnesPoll) {
    env.dispatch(exportCourse("drive_v4", {Type::pdf}));
    // Keeps the timer itself, because current() stands for the second export after the next
    // dispatch.
    const auto firstTimer = current().timer;
    ASSERT_TRUE(firstTimer && firstTimer->isActive());
    env.dispatch(exportCourse("drive_v4", {Type::ppt}));
    EXPECT_FALSE(firstTimer->isActive());
    advanceAndSettle(service->exportGapMs);
    const auto polls = env.aiRequests(kExportResult);
    ASSERT_EQ(polls.size(), 1u) << "only the second export is asked for";
    // The second export's task id shows that the one poll is not a late one of the first.
    EXPECT_EQ(polls[0].queryValue("task_id"), "course_export_2");
}

TEST_F(CourseExportTest, ARunningExportWithoutAGapIsNotPolled) {
    // A gap of zero must not become a timer that fires again and again without a pause: the export
    // stays unfinished, and even a minute later nothing has been asked.
    service->exportGapMs = 0;
    env.dispatch(exportCourse("drive_v4", {Type::pdf}));
    EXPECT_FALSE(current().finish());
    EXPECT_FALSE(current().timer && current().timer->isActive());
    testenv::clock().advance(60000);
    EXPECT_TRUE(env.aiRequests(kExportResult).empty());
    EXPECT_TRUE(results().empty());
}

TEST_F(CourseExportTest, RefusalsShowTheirToastOrPurchasePage) {
    // One refusal and what the user gets for it. A case expects either a toast text or a purchase
    // request, never both.
    struct Case {
        const char* name;
        const char* member;
        std::optional<HttpAnswer> reply;  // none: the connection drops
        std::string result;
        std::int64_t code;
        std::optional<std::string> toastText;
        std::optional<Json> pay;
    };
    // Sends the code in the body together with an error status. The case built without this helper
    // shows that the code in the body is enough for a refusal.
    const auto refusal = [](int code, const std::string& msg) {
        return HttpAnswer::json(Json{{"code", code}, {"msg", msg}}.dump(), 400);
    };
    // The member type decides between paying and a toast. For code 100304 NORMAL and SUPER_VIP get
    // the purchase page, the latter with a hopeTab, while Z_VIP gets the server's message, or a
    // fixed text if that is empty. For 95009 Z_VIP sees the fixed text even though the server sent
    // a message. A dropped connection has no code and is reported as -1.
    const Case cases[] = {
        {"no export right", "NORMAL", refusal(100304, "x"), "pay", 100304, std::nullopt,
         Json{{"name", "openPay"}, {"entry", "aiplayer_ppt_export"}}},
        {"no export right for SVIP", "SUPER_VIP", refusal(100304, "x"), "pay", 100304, std::nullopt,
         Json{{"name", "openPay"}, {"entry", "aiplayer_ppt_export"}, {"hopeTab", "zvip"}}},
        {"no export right for SVIP+, answered without an error status", "Z_VIP",
         HttpAnswer::json(R"({"code":100304,"msg":""})"), "fail", 100304, "课件导出权益不足", std::nullopt},
        {"no export right for SVIP+ with a message", "Z_VIP", refusal(100304, "不行"), "fail", 100304, "不行",
         std::nullopt},
        {"drive full", "NORMAL", refusal(95009, ""), "pay", 95009, std::nullopt,
         Json{{"name", "openPay"}, {"entry", "aiplayer_ppt_space"}}},
        {"drive full for SVIP+", "Z_VIP", refusal(95009, "满"), "fail", 95009, "导出失败，网盘空间不足",
         std::nullopt},
        {"video gone", "NORMAL", refusal(100104, "x"), "fail", 100104, "视频不存在或已删除", std::nullopt},
        {"courseware gone", "NORMAL", refusal(100105, "x"), "fail", 100105, "课件不存在或已删除",
         std::nullopt},
        {"another code", "NORMAL", refusal(7, "稍后"), "fail", 7, "稍后", std::nullopt},
        {"no answer", "NORMAL", std::nullopt, "fail", -1, "导出课件失败，请稍后再重试", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setMember(c.member);
        env.cloud.answerOrDrop("POST", kExport, c.reply);
        // Pay requests pile up over the cases, so the check needs the count from before this
        // export.
        const auto paysBefore = env.payRequests();
        env.dispatch(exportCourse("drive_v4", {Type::pdf}));
        // The latest event, since the earlier cases have left theirs in the list.
        const auto result = results().back();
        EXPECT_EQ(result["result"], c.result);
        EXPECT_EQ(result["error_code"], c.code);
        EXPECT_EQ(current().code, c.code);
        testenv::expectFailToast(c.toastText);
        env.expectPayRequest(paysBefore, c.pay);
        // A refused export must not push the courseware itself off the panel.
        EXPECT_EQ(slice().panelState, CoursePanelState::content);
        // Without this, a case that expects no toast would find the one from the case before.
        clearToast();
    }
}

TEST_F(CourseExportTest, TheSwitchToAnotherVideoStopsTheExportPoll) {
    env.dispatch(exportCourse("drive_v4", {Type::pdf}));
    // Held on its own so it can still be asked after the reset, which clears the state it was read
    // from.
    const auto timer = current().timer;
    ASSERT_TRUE(timer && timer->isActive());
    resetVideoCourseState();
    EXPECT_FALSE(timer->isActive());
}

}  // namespace course_export_test
}  // namespace pelk
