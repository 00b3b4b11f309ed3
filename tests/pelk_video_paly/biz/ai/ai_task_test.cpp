/*
 * Checks how the service's JSON becomes typed tasks and how its reply envelope is read. A task is
 * parsed in two layers: common fields such as type, status and gap, then a payload that depends on
 * the task class. Reading is lenient in both layers, so wrong types and missing keys give defaults
 * instead of errors. The untouched JSON stays reachable from the task, and the numeric codes are
 * kept beside the enums derived from them.
 */
#include "pelk_video_paly/biz/ai/ai_task.h"

#include <gtest/gtest.h>

#include "pelk_video_paly/biz/ai/ai_service_reply.h"

namespace pelk {
namespace ai_task_test {

using toolkit::Json;

std::shared_ptr<const Json> object(Json value) {
    return std::make_shared<const Json>(std::move(value));
}

TEST(AITaskTest, TypeAndStatusCodesMapThroughTheirTables) {
    struct Case {
        Json type;
        Json status;
        AITaskType expectedType;
        AITaskStatus expectedStatus;
    };
    // Type and status are mapped independently, so type 105 is unknown while its status 4 still
    // reads as notSupport. Numeric strings count as numbers. Null, other text, arrays and codes
    // outside the table fall back to unknown and notExist.
    const Case cases[] = {
        {101, 0, AITaskType::fullText, AITaskStatus::notExist},
        {102, 1, AITaskType::fullTextAbstract, AITaskStatus::running},
        {103, 2, AITaskType::xmind, AITaskStatus::success},
        {104, 3, AITaskType::sectionSummary, AITaskStatus::fail},
        {105, 4, AITaskType::unknown, AITaskStatus::notSupport},
        {nullptr, 7, AITaskType::unknown, AITaskStatus::notExist},
        {"104", "2", AITaskType::sectionSummary, AITaskStatus::success},
        {"x", Json::array(), AITaskType::unknown, AITaskStatus::notExist},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type.dump() + " " + c.status.dump());
        const auto task = AITask::fromJson(Json{{"task_type", c.type}, {"status", c.status}});
        EXPECT_EQ(task.taskType, c.expectedType);
        EXPECT_EQ(task.taskStatus, c.expectedStatus);
    }
}

TEST(AITaskTest, AMalformedTaskReadsAsDefaults) {
    for (const Json& malformed : {Json(), Json("task"), Json{{"task_id", 5}, {"tq_gap", "soon"}}}) {
        const auto task = AITask::fromJson(malformed);
        // The numeric id 5 is turned into the text "5", while a gap of "soon" reads as 0. Null and
        // a bare string have no fields, so the id is empty.
        EXPECT_EQ(task.taskId, malformed.is_object() ? "5" : "");
        EXPECT_EQ(task.tqGap, 0);
        EXPECT_FALSE(task.isRunning());
        ASSERT_TRUE(task.json);
        // Holds for null and string input as well, so code that looks up keys in the raw JSON can
        // rely on an object.
        EXPECT_TRUE(task.json->is_object());
    }
}

TEST(AITaskTest, CommonFieldsAndTheRawObjectAreKept) {
    const Json raw = {{"task_id", "t1"},
                      {"task_type", 102},
                      {"status", 1},
                      {"msg", "生成中"},
                      {"error_code", 7},
                      {"tq_gap", 3000},
                      {"predict_complete_time", 60},
                      {"paragraph_summary_detail", {{"paragraph_summary", "要点"}}}};
    // Kept in a variable because the last check compares pointers, not contents.
    const auto shared = object(raw);
    const auto task = AIFullTextAbstractTask::fromJson(shared);
    EXPECT_EQ(task.taskId, "t1");
    EXPECT_EQ(task.taskStatusCode, 1);
    EXPECT_EQ(task.taskTypeCode, 102);
    EXPECT_EQ(task.msg, "生成中");
    EXPECT_EQ(task.errorCode, 7);
    EXPECT_EQ(task.tqGap, 3000);
    EXPECT_EQ(task.predictCompleteTime, 60);
    EXPECT_TRUE(task.isRunning());
    EXPECT_EQ(task.data.paragraph_summary, "要点");
    EXPECT_EQ(task.json, shared) << "the raw object is shared, not copied";
}

TEST(AITaskTest, AMindMapWithoutAPictureIsNotSupported) {
    // The raw status is 2 and a download link is present in both calls; only the preview address
    // varies, so it alone decides the outcome.
    const auto mind = [](const std::string& preview) {
        return AIMindTask::fromJson(
            object({{"task_type", 103},
                    {"status", 2},
                    {"mind_map_detail", {{"preview_url", preview}, {"download_url", "http://x/m.xmind"}}}}));
    };
    const auto without = mind("");
    EXPECT_EQ(without.taskStatus, AITaskStatus::notSupport);
    // The override touches only the derived status; the code sent by the service stays readable.
    EXPECT_EQ(without.taskStatusCode, 2);
    const auto with = mind("http://x/m.png");
    EXPECT_EQ(with.taskStatus, AITaskStatus::success);
    EXPECT_EQ(with.data.preview_url, "http://x/m.png");
    EXPECT_EQ(with.data.download_url, "http://x/m.xmind");
}

TEST(AITaskTest, ChaptersAndTranscriptPayloads) {
    const auto chapters = AISectionSummaryTask::fromJson(object(
        {{"auto_chapters_detail",
          {{"auto_chapters",
            {{{"id", "c1"}, {"start", 0}, {"end", 5000}, {"headline", "开场"}, {"summary", "介绍"}}}}}}}));
    ASSERT_EQ(chapters.data.size(), 1u);
    EXPECT_EQ(chapters.data[0].headline, "开场");
    EXPECT_EQ(chapters.data[0].end, 5000);

    const auto word = [](const std::string& id, const std::string& text) {
        return Json{{"id", id},     {"sentence_id", "s1"}, {"paragraph_id", "p"}, {"speaker_id", "1"},
                    {"start", 100}, {"end", 200},          {"text", text}};
    };
    const auto transcript = AIFullTextTask::fromJson(
        object({{"transcription_detail",
                 {{"transcription",
                   {{"paragraphs",
                     {{{"paragraph_id", "p1"}, {"words", {word("1", "w1"), word("2", "w2")}}},
                      {{"paragraph_id", "p2"}, {"words", {word("3", "w3")}}}}}}}}}}));
    // Words are joined without a separator and paragraphs with a line break: p1 gives "w1" + "w2",
    // p2 gives "w3".
    EXPECT_EQ(transcript.data.fullText(), "w1w2\nw3");
    const auto& first = transcript.data.paragraphs[0].words[0];
    EXPECT_EQ(first.sid, "s1");
    EXPECT_EQ(first.startTime, 100);
    EXPECT_EQ(first.endTIme, 200);
    EXPECT_EQ(first, (AIFullTextParagraphWord{.id = "1", .text = "another text"})) << "words are known by id";
    // These two words share sentence and times and differ in id and text; together with the line
    // above, this shows that equality does not look at the text.
    EXPECT_FALSE(first == transcript.data.paragraphs[0].words[1]);

    // The path to the paragraphs breaks at a different depth each time: no detail at all, a detail
    // that is text, and a paragraphs value that is a number. Each gives an empty transcript, and
    // the same objects give no chapters.
    for (const Json& empty : {Json::object(), Json{{"transcription_detail", "x"}},
                              Json{{"transcription_detail", {{"transcription", {{"paragraphs", 3}}}}}}}) {
        EXPECT_EQ(AIFullTextTask::fromJson(object(empty)).data.fullText(), "");
        EXPECT_TRUE(AISectionSummaryTask::fromJson(object(empty)).data.empty());
    }
}

TEST(AITaskTest, ExportTypesCarryTheirPositionAndExtension) {
    const std::pair<ExportType, const char*> table[] = {{ExportType::txt, "txt"},
                                                        {ExportType::docx, "docx"},
                                                        {ExportType::pdf, "pdf"},
                                                        {ExportType::srt, "srt"}};
    for (int i = 0; i < 4; ++i) {
        // The code equals the position in the table, so docx must give 1 and srt 3. Reordering the
        // export types would change the codes.
        EXPECT_EQ(exportTypeCode(table[i].first), i);
        EXPECT_STREQ(exportTypeName(table[i].first), table[i].second);
    }
}

TEST(AIServiceReplyTest, TheEnvelopeReadsLeniently) {
    struct Case {
        const char* name;
        Json body;
        std::int64_t code;
        std::string msg;
        Json data;
    };
    // An absent code counts as 0, which means success. A body that is no object gives -1 with the
    // default message, unless it is text that parses as a JSON object, which is then read like
    // one. Data that is missing or not an object becomes an empty object, so callers can look up
    // keys directly.
    const Case cases[] = {
        {"a success", {{"code", 0}, {"msg", "ok"}, {"data", {{"a", 1}}}}, 0, "ok", {{"a", 1}}},
        {"no code is a success", {{"data", {{"a", 1}}}}, 0, "", {{"a", 1}}},
        {"a refusal", {{"code", 100301}, {"msg", "次数已用完"}}, 100301, "次数已用完", Json::object()},
        {"not an object", Json::array({1}), -1, "未知错误", Json::object()},
        {"an HTML page", "<html>busy</html>", -1, "未知错误", Json::object()},
        {"JSON that came as text", R"({"code":5,"msg":"m","data":{"b":2}})", 5, "m", {{"b", 2}}},
        {"data not an object", {{"code", 0}, {"data", "x"}}, 0, "", Json::object()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const AIServiceReply reply(c.body);
        EXPECT_EQ(reply.bizErrCode(), c.code);
        EXPECT_EQ(reply.msg(), c.msg);
        // Both accessors must return the same normalised object, including the empty one used for
        // refusals and unreadable bodies.
        EXPECT_EQ(reply.serverData(), c.data);
        EXPECT_EQ(reply.data(), c.data);
        // Success depends on the code alone: a reply with code 0 succeeds even when its data was
        // unusable, as in the last case.
        EXPECT_EQ(reply.isSuccess(), c.code == 0);
        EXPECT_EQ(reply.isFail(), c.code != 0);
    }
}

}  // namespace ai_task_test
}  // namespace pelk
