/*
 * Checks the result reader against the plain route of parsing the whole reply and converting it.
 * The plain route is the reference: for odd shapes both must give the same words, and past a limit
 * both must throw FormatError. The reader returns the body with the paragraph lists it read
 * emptied and, beside it, the transcripts keyed by the task's index in task_list. readTyped joins
 * the two again by passing the transcript to fromJson along with the task.
 */
#include "pelk_video_paly/biz/ai/ai_doc_result_reader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "pelk_video_paly/biz/ai/ai_task.h"
#include "toolkit/core/errors.h"
#include "toolkit/json/json_parse.h"

namespace {

using pelk::AIFullText;
using pelk::AIFullTextTask;
using toolkit::Json;

// Everything a transcript's words hold, to compare two readings field by field.
std::string describe(const AIFullText& text) {
    // Bars between the fields and braces around each word make a value that slipped into a
    // neighbouring field show as a different string. A paragraph without words still leaves its
    // id, so losing one is noticed too.
    std::string out;
    for (const auto& p : text.paragraphs) {
        out += "[" + p.paragraph_id + "]";
        for (const auto& w : p.words) {
            out += "{" + w.id + "|" + w.sid + "|" + w.paragraphId + "|" + w.speakerId + "|" +
                   std::to_string(w.startTime) + "|" + std::to_string(w.endTIme) + "|" + w.text + "}";
        }
    }
    return out;
}

// The transcript of each task as the parsed reply's conversion reads it.
std::vector<std::string> parsedThenConverted(const std::string& text) {
    const Json reply = toolkit::parseJson(text);
    std::vector<std::string> out;
    // Elements that are no objects, such as the 7 in one case, are converted as well, so the
    // result has one entry for each list element and the index lines up with readTyped.
    for (const auto& task : reply["data"]["task_list"])
        out.push_back(describe(AIFullTextTask::fromJson(std::make_shared<const Json>(task)).data));
    return out;
}

// The same, read by the result reader.
std::vector<std::string> readTyped(const std::string& text) {
    // Not const, because the transcripts are moved out below.
    auto read = pelk::readAIDocResult(text, toolkit::JsonLimits{});
    std::vector<std::string> out;
    const Json& list = read.body["data"]["task_list"];
    for (std::size_t i = 0; i < list.size(); ++i) {
        std::optional<AIFullText> transcript;
        // The count comes first because operator[] would insert an empty transcript for a missing
        // index. Without an entry the optional stays empty and fromJson has only the task's JSON
        // to go by.
        if (read.transcripts.count(i)) transcript = std::move(read.transcripts[i]);
        out.push_back(describe(
            AIFullTextTask::fromJson(std::make_shared<const Json>(list[i]), std::move(transcript)).data));
    }
    return out;
}

// Replies are put together as text, not as Json, since repeated keys and broken syntax could not
// be held in a Json value.
std::string reply(const std::string& tasks) {
    return R"({"code":0,"msg":"ok","data":{"task_list":[)" + tasks + "]}}";
}

std::string transcriptTask(const std::string& paragraphs) {
    return R"({"task_id":"t","task_type":101,"status":2,"transcription_detail":{"transcription":{"paragraphs":)" +
           paragraphs + "}}}";
}

// Shapes a service may send, well formed or not: the reader builds the words the
// parsed reply's conversion would, without building them as JSON first.
TEST(AIDocResultReader, ReadsEveryShapeAsTheParsedReplysConversionDoes) {
    struct Case {
        const char* name;
        std::string text;
    };
    // No expected words are written down: how an id of 7 or a start of "150" converts is settled
    // by the parsed route, and the reader has to agree with it.
    const std::vector<Case> cases = {
        {"plain",
         reply(transcriptTask(
             R"([{"paragraph_id":"p1","words":[{"id":"1","sentence_id":"s","paragraph_id":"p1","speaker_id":"a",)"
             R"("start":0,"end":400,"text":"你好"},{"id":"2","start":400,"end":900,"text":"世界"}]},)"
             R"({"paragraph_id":"p2","words":[{"id":"3","text":"再见"}]}])"))},
        {"lenient fields",
         reply(transcriptTask(
             R"([{"paragraph_id":7,"words":[{"id":12,"start":"150","end":2.5,"text":null,"speaker_id":true},)"
             R"({"id":"x","start":{"a":1},"text":["t"],"extra":{"deep":[1,2]}}]}])"))},
        {"elements of the wrong kind",
         reply(transcriptTask(
             R"([5,"p",[{"paragraph_id":"q"}],{"paragraph_id":"p","words":[1,"w",[2],null,{"text":"ok"}]},)"
             R"({"paragraph_id":"n","words":{"text":"not a list"}},{"words":"none"}])"))},
        {"repeated keys: the last wins",
         reply(transcriptTask(
             R"([{"paragraph_id":"a","words":[{"text":"old"}],"paragraph_id":"b","words":[{"text":"new","text":"newer"}]}])"))},
        {"a later transcription replaces the first",
         reply(
             R"({"task_type":101,"transcription_detail":{"transcription":{"paragraphs":[{"words":[{"text":"first"}]}]}},)"
             R"("transcription_detail":{"transcription":{"paragraphs":[{"words":[{"text":"second"}]}]}}},)"
             R"({"task_type":101,"transcription_detail":{"transcription":{"paragraphs":[{"words":[{"text":"x"}]}]}},)"
             R"("transcription_detail":null})")},
        {"no paragraph list",
         reply(R"({"task_type":101,"transcription_detail":{"transcription":{"paragraphs":{"words":[]}}}},)"
               R"({"task_type":101,"transcription_detail":[{"transcription":{"paragraphs":[]}}]},)"
               R"({"task_type":101},7)")},
        {"several tasks, only some with transcripts",
         reply(R"({"task_type":104,"auto_chapters_detail":{"auto_chapters":[]}},)" +
               transcriptTask(R"([{"paragraph_id":"p","words":[{"text":"一"}]}])") + "," +
               transcriptTask(R"([{"paragraph_id":"q","words":[{"text":"二"}]}])"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Repeated keys need the most care when reading straight from the text. Words already
        // built from a first transcription_detail have to go when a later one takes its place,
        // even if that one is null.
        EXPECT_EQ(readTyped(c.text), parsedThenConverted(c.text));
    }
}

TEST(AIDocResultReader, TheBodyKeepsAllButTheParagraphsItReadIntoWords) {
    // The lang beside the paragraphs and the msg beside the detail show that neighbours on both
    // levels stay in the body.
    const std::string text =
        reply(R"({"task_id":"t","task_type":101,"status":2,"msg":"m","transcription_detail":)"
              R"({"transcription":{"paragraphs":[{"words":[{"text":"a"}]}],"lang":"zh"}}})");
    const auto read = pelk::readAIDocResult(text, toolkit::JsonLimits{});
    Json expected = toolkit::parseJson(text);
    // The paragraphs key stays with an empty list; it is not removed.
    expected["data"]["task_list"][0]["transcription_detail"]["transcription"]["paragraphs"] = Json::array();
    EXPECT_EQ(read.body, expected);
    ASSERT_EQ(read.transcripts.size(), 1u);
    // at() is needed because read is const and a map's operator[] is not.
    EXPECT_EQ(read.transcripts.at(0).fullText(), "a");
}

// The bounds of any reply read from outside hold inside the transcript too.
TEST(AIDocResultReader, TheLimitsHoldInsideTheTranscript) {
    struct Case {
        const char* name;
        std::string text;
        toolkit::JsonLimits limits;
    };
    // A word's object is the tenth container from the root; the list in its "start"
    // the eleventh and twelfth.
    toolkit::JsonLimits wordTooDeep;
    // Reply, data, task_list, task, transcription_detail, transcription, paragraphs, paragraph and
    // words make nine, so the words list still fits and the word's object does not.
    wordTooDeep.maxDepth = 9;
    toolkit::JsonLimits valueTooDeep;
    // Lets the outer list of "start" in and stops at the inner one.
    valueTooDeep.maxDepth = 11;
    // The reply's own objects have up to four members.
    toolkit::JsonLimits few;
    // Four is the least that lets the envelope through, as the task itself has four members. The
    // bound counts list elements too, so each case using it puts five of something in just one
    // place.
    few.maxMembers = 4;
    toolkit::JsonLimits shortText;
    // The opening of the envelope, up to the task list's bracket, is 42 bytes by itself.
    shortText.maxTextBytes = 40;
    const std::string words = transcriptTask(R"([{"words":[{"text":"a","start":[[1]]}]}])");
    const std::vector<Case> cases = {
        {"a word past the depth", reply(words), wordTooDeep},
        {"a value in a word past the depth", reply(words), valueTooDeep},
        {"a word with too many members",
         reply(transcriptTask(R"([{"words":[{"a":1,"b":2,"c":3,"d":4,"e":5}]}])")), few},
        {"a paragraph with too many members", reply(transcriptTask(R"([{"a":1,"b":2,"c":3,"d":4,"e":5}])")),
         few},
        {"too many words", reply(transcriptTask(R"([{"words":[1,2,3,4,5]}])")), few},
        {"too many paragraphs", reply(transcriptTask(R"([{},{},{},{},{}])")), few},
        {"too many elements in a word's value",
         reply(transcriptTask(R"([{"words":[{"text":[1,2,3,4,5]}]}])")), few},
        {"a text too long", reply(words), shortText},
        {"malformed inside the words", reply(transcriptTask(R"([{"words":[{"text":"a",}]}])")), {}},
        {"cut off inside the words", reply(transcriptTask(R"([{"words":[{"text":"a")")), {}},
    };
    // The last two cases use the default limits, so only their syntax can fail them. In the
    // cut-off one the helpers still add closing braces: the first closes the word, and the second
    // stands where the words list needs a comma or a bracket.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(pelk::readAIDocResult(c.text, c.limits), toolkit::FormatError);
        EXPECT_THROW(toolkit::parseJson(c.text, c.limits), toolkit::FormatError) << "as the plain parse";
    }
    // At the depth limit itself the words are read.
    toolkit::JsonLimits exact;
    // The innermost list in "start" is the twelfth container and the 1 in it adds no depth. With
    // the failing 11 above, this shows that the limit itself is still allowed.
    exact.maxDepth = 12;
    EXPECT_NO_THROW(pelk::readAIDocResult(reply(words), exact));
    EXPECT_NO_THROW(toolkit::parseJson(reply(words), exact));
}

}  // namespace
