/*
 * Checks the courseware value types on their own, with no store, cloud or clock: JSON goes in
 * through fromJson or fromReply and the derived answers are read back. fromJson takes a bare
 * object, while fromReply takes a whole answer with its code; for a task or course data it ignores
 * the data part when the code is not 0. The last test combines the two sources of a task inside
 * the state, the support check and the loaded data.
 */
#include <gtest/gtest.h>

#include "pelk_video_paly/biz/courseware/course_data.h"
#include "pelk_video_paly/biz/courseware/course_state.h"

namespace pelk {
namespace course_models_test {

using toolkit::Json;

// Pages stay in the order given, so callers pass ascending starts, in milliseconds.
CourseDetail pagesAt(std::initializer_list<std::int64_t> starts) {
    CourseDetail detail;
    for (const auto start : starts)
        detail.detailList.push_back(std::make_shared<CourseNode>(CourseNode::fromInsert(start)));
    return detail;
}

TEST(CourseDetailTest, GetNodeIndexCountsAPageFromTheWholeSecondItStartsIn) {
    const auto detail = pagesAt({0, 10500, 20000});
    // A start is rounded down to its second: the page at 10500 counts from 10000, so 9999 is still
    // page 0 and 10000 already page 1.
    const std::pair<std::int64_t, std::int64_t> cases[] = {{0, 0},     {9999, 0},  {10000, 1},
                                                           {19999, 1}, {20000, 2}, {25000, 2}};
    for (const auto& [position, index] : cases) EXPECT_EQ(detail.getNodeIndex(position), index) << position;
    // A position before the first page still gives 0; an empty list gives -1, which a caller has
    // to rule out before indexing.
    EXPECT_EQ(pagesAt({5000, 9000}).getNodeIndex(1000), 0) << "before the first page";
    EXPECT_EQ(CourseDetail{}.getNodeIndex(1000), -1);
}

TEST(CourseDetailTest, TheServerKeysGoBackAndForthAndCopiesAreIndependent) {
    const Json page = {{"rid", "p1"},       {"fid", "f1"},           {"risk_type", 3},
                       {"summary", "a\nb"}, {"start", 1500},         {"preview_url", "pv"},
                       {"thumbnail", "th"}, {"big_thumbnail", "bt"}, {"download_url", "dl"}};
    const Json json = {{"video_fid", "v1"},
                       {"course_id", "c1"},
                       {"course_fid", "cf"},
                       {"version", "7"},
                       {"key_frame_list", {page}}};
    auto detail = CourseDetail::fromJson(json);
    EXPECT_EQ(detail.toJSON().dump(), json.dump());
    ASSERT_EQ(detail.detailList.size(), 1u);
    EXPECT_TRUE(detail.detailList[0]->isRisk());
    detail.detailList[0]->expand = true;
    detail.detailList[0]->cancelToken = CancelToken();
    EXPECT_EQ(detail.detailList[0]->toJSON().dump(), page.dump()) << "local fields stay local";

    // The copy has its own list, so removing a page there empties its update list and leaves the
    // original's page in place.
    auto copy = detail.independentCopy();
    copy.removeAt(0);
    EXPECT_EQ(detail.detailList.size(), 1u);
    EXPECT_EQ(copy.createUpdateList().dump(), "[]");
    // Of the nine keys of a page only these four go into an update; risk type, preview, thumbnails
    // and download stay out.
    EXPECT_EQ(detail.createUpdateList().dump(),
              (Json::array({{{"rid", "p1"}, {"fid", "f1"}, {"start", 1500}, {"summary", "a\nb"}}})).dump());
    EXPECT_EQ(copy.indexOf(detail.detailList[0]), -1) << "pages are found by identity";
    EXPECT_EQ(detail.indexOf(detail.detailList[0]), 0);
    EXPECT_TRUE(CourseDetail::fromJson(Json::object()).detailList.empty());
}

TEST(CourseDataTest, TheTaskStatusDecidesWhatTheResultIs) {
    struct Case {
        const char* name;
        Json body;
        bool generating, success, fail, notSupport;
        std::int64_t status;
    };
    const Json detail = {{"course_id", "c"}};
    // Status 2 alone is not success: without courseware_detail it counts as failed. A code other
    // than 0 hides the data, so the refused row reads -1 despite its status 2, and all four
    // questions are then answered with no.
    const Case cases[] = {
        {"generating", {{"code", 0}, {"data", {{"status", 1}}}}, true, false, false, false, 1},
        {"finished",
         {{"code", 0}, {"data", {{"status", 2}, {"courseware_detail", detail}}}},
         false,
         true,
         false,
         false,
         2},
        {"finished without a courseware",
         {{"code", 0}, {"data", {{"status", 2}}}},
         false,
         false,
         true,
         false,
         2},
        {"failed", {{"code", 0}, {"data", {{"status", 3}}}}, false, false, true, false, 3},
        {"not supported", {{"code", 0}, {"data", {{"status", 4}}}}, false, false, false, true, 4},
        {"refused", {{"code", 100105}, {"data", {{"status", 2}}}}, false, false, false, false, -1},
        {"without data", {{"code", 0}}, false, false, false, false, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto data = CourseData::fromReply(c.body);
        EXPECT_EQ(data.isGenerating(), c.generating);
        EXPECT_EQ(data.taskSuccess(), c.success);
        EXPECT_EQ(data.taskFail(), c.fail);
        EXPECT_EQ(data.notSupport(), c.notSupport);
        EXPECT_EQ(data.taskStatus(), c.status);
        // The export choices exist in every row, even after a refusal, with PPT at index 1.
        ASSERT_EQ(data.exportOptions.size(), 3u);
        EXPECT_EQ(data.exportOptions[1].showName(), std::string("PPT"));
    }
}

TEST(CourseTaskTest, AWholeReplyAlsoReadsAiFinish) {
    const Json body = {{"code", 0},
                       {"data", {{"task_id", "t"}, {"status", 1}, {"ai_finish", true}, {"tq_gap", 500}}}};
    const auto task = CourseTask::fromReply(body);
    EXPECT_EQ(task.taskId, "t");
    EXPECT_TRUE(task.aiFinish);
    EXPECT_EQ(task.tqGap, 500);
    EXPECT_FALSE(CourseTask::fromJson(body["data"]).aiFinish) << "the task object alone does not carry it";
    const auto refused = CourseTask::fromReply({{"code", 7}, {"data", body["data"]}});
    EXPECT_EQ(refused.taskId, "");
    EXPECT_EQ(refused.status, 0);
    // A task that was never parsed has -1, one parsed from an object without tq_gap has 0, so the
    // two can be told apart.
    EXPECT_EQ(CourseTask{}.tqGap, -1);
    EXPECT_EQ(CourseTask::fromJson(Json::object()).tqGap, 0);
}

TEST(CourseExportDataTest, FormatsAndTheExportRecord) {
    using Type = CourseExportOption::ExportType;
    struct Case {
        Type type;
        const char* show;
        int request;
        const char* extension;
        const char* stat;
    };
    // The request numbers do not follow the order of the table: pdf is 2, ppt 3, doc 1. The doc
    // type also goes by Word on screen and word in the statistics, so one value cannot be derived
    // from another.
    const Case cases[] = {{Type::pdf, "PDF", 2, "pdf", "pdf"},
                          {Type::ppt, "PPT", 3, "ppt", "ppt"},
                          {Type::doc, "Word", 1, "doc", "word"}};
    for (const auto& c : cases) {
        const CourseExportOption option{c.type};
        EXPECT_EQ(option.showName(), std::string(c.show));
        EXPECT_EQ(option.requestType(), c.request);
        EXPECT_EQ(option.extension(), std::string(c.extension));
        EXPECT_EQ(option.statName(), c.stat);
    }
    const auto done = CourseExportData::fromReply(
        {{"code", 0},
         {"data", {{"task_id", "e"}, {"status", 2}, {"export_file", {{"fid", "f"}, {"pdir_fid", "d"}}}}}},
        "v1", {Type::doc});
    EXPECT_TRUE(done.success());
    EXPECT_TRUE(done.finish());
    EXPECT_EQ(done.fid, "f");
    EXPECT_EQ(done.pfid, "d");
    EXPECT_EQ(done.videoFid, "v1");
    const auto running = CourseExportData::fromReply(
        {{"code", 0}, {"data", {{"task_id", "e"}, {"status", 1}, {"export_file", {{"fid", "f"}}}}}}, "v1",
        {});
    EXPECT_FALSE(running.finish());
    EXPECT_EQ(running.fid, "") << "the file is read only once the task succeeded";
    // A refusal counts as finished too, so finish() by itself does not mean that there is a file.
    const auto refused = CourseExportData::fromReply({{"code", 100304}, {"msg", "m"}}, "v1", {});
    EXPECT_EQ(refused.code, 100304);
    EXPECT_EQ(refused.taskId(), "");
    EXPECT_TRUE(refused.finish());
}

TEST(CourseStateTest, TaskIdAndMessageComeFromTheDataBeforeTheCheck) {
    CourseState state;
    EXPECT_FALSE(state.hasTask());
    EXPECT_EQ(state.taskId(), "");
    state.support = CourseSupport{};
    state.support->task = CourseTask{.msg = "check", .taskId = "s"};
    EXPECT_TRUE(state.hasTask());
    EXPECT_EQ(state.taskId(), "s");
    state.data = std::make_shared<CourseData>();
    EXPECT_EQ(state.taskId(), "s");
    // The fallback works field by field: the id now comes from the data, "d", while the empty
    // message lets the one of the check through.
    state.data->task = CourseTask{.taskId = "d"};
    EXPECT_EQ(state.taskId(), "d");
    EXPECT_EQ(state.taskMsg(), "check") << "an empty message of the data's task";
    state.data->task->msg = "data";
    EXPECT_EQ(state.taskMsg(), "data");
}

}  // namespace course_models_test
}  // namespace pelk
