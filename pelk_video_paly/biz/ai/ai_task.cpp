/*
 * Turns the AI service's task objects into typed tasks and names their codes. The common fields
 * are read first by AITask::fromJson; each kind then reads its result from the raw object kept in
 * the task's json. Unknown codes map to unknown or notExist while the raw numbers are kept. Word
 * and paragraph parsing is exposed separately, so a reader can fill a transcript without going
 * through a whole task object.
 */
#include "pelk_video_paly/biz/ai/ai_task.h"

#include "pelk_video_paly/biz/ai/ai_full_text_fields.h"
#include "pelk_video_paly/utils/tools.h"

namespace pelk {
namespace {

using toolkit::Json;

// Steps through two levels, for example "transcription_detail" then "transcription". The result is
// a reference, so use it while the task object is alive.
const Json& pathOf(const Json& task, const char* outer, const char* inner) {
    return ToolsExt::at(Tools::parseMap(ToolsExt::at(task, outer)), inner);
}

// Reads transcription_detail, transcription, paragraphs in that order and keeps the service's
// paragraph order.
AIFullText fullTextOf(const Json& task) {
    AIFullText out;
    const Json& transcription = pathOf(task, "transcription_detail", "transcription");
    const Json& paragraphs = Tools::parseList(ToolsExt::at(Tools::parseMap(transcription), "paragraphs"));
    out.paragraphs.reserve(paragraphs.size());
    for (const auto& paragraph : paragraphs) out.paragraphs.push_back(paragraphOf(paragraph));
    return out;
}

// One entry per list item, in reply order; start and end are copied as received, without sorting
// or an overlap check.
std::vector<AISectionSummary> chaptersOf(const Json& task) {
    std::vector<AISectionSummary> out;
    for (const auto& chapter : Tools::parseList(pathOf(task, "auto_chapters_detail", "auto_chapters"))) {
        out.push_back({.id = ToolsExt::getString(chapter, "id"),
                       .start = ToolsExt::getInt(chapter, "start"),
                       .end = ToolsExt::getInt(chapter, "end"),
                       .headline = ToolsExt::getString(chapter, "headline"),
                       .summary = ToolsExt::getString(chapter, "summary")});
    }
    return out;
}

template <class Kind>
Kind commonOf(std::shared_ptr<const Json> task) {
    Kind kind;
    // Assigns just the AITask part of the kind, leaving its data at the default for the caller to
    // fill.
    static_cast<AITask&>(kind) = AITask::fromJson(std::move(task));
    return kind;
}

}  // namespace

// Strings skip the general parser, which matters because this runs for every text field of every
// word.
std::string textOf(const Json& value) {
    return value.is_string() ? value.get_ref<const std::string&>() : Tools::parseString(value);
}

// Integers are taken directly; any other type goes through Tools::parseInt.
std::int64_t numberOf(const Json& value) {
    return value.is_number_integer() ? value.get<std::int64_t>() : Tools::parseInt(value);
}

// Returns a pointer into the given word, valid as long as that word stays in place; null means the
// key is not a text field.
std::string* wordTextField(AIFullTextParagraphWord& word, std::string_view key) {
    if (key == "text") return &word.text;
    if (key == "id") return &word.id;
    if (key == "sentence_id") return &word.sid;
    if (key == "paragraph_id") return &word.paragraphId;
    if (key == "speaker_id") return &word.speakerId;
    return nullptr;
}

// Counterpart of wordTextField for the two times; the keys of the two functions do not overlap.
std::int64_t* wordNumberField(AIFullTextParagraphWord& word, std::string_view key) {
    if (key == "start") return &word.startTime;
    if (key == "end") return &word.endTIme;
    return nullptr;
}

// Tries text fields first, then numbers. The key "end" gets null from wordTextField and lands in
// endTIme; a key known to neither is ignored.
void setWordField(AIFullTextParagraphWord& word, std::string_view key, const Json& value) {
    if (std::string* text = wordTextField(word, key)) {
        *text = textOf(value);
    } else if (std::int64_t* number = wordNumberField(word, key)) {
        *number = numberOf(value);
    }
}

// One pass over the word's members: a long transcript has tens of thousands of words,
// and looking each key up in turn costs as much as reading the reply.
AIFullTextParagraphWord wordOf(const Json& word) {
    AIFullTextParagraphWord w;
    // Anything but an object yields a word with empty texts and zero times, and keys are then read
    // from objects alone.
    if (!word.is_object()) return w;
    for (auto it = word.begin(); it != word.end(); ++it) setWordField(w, it.key(), it.value());
    return w;
}

std::string paragraphIdOf(const Json& paragraph) {
    return ToolsExt::getString(paragraph, "paragraph_id");
}

// Each list entry produces a word, even a malformed one, so three entries give three words and
// positions match the reply.
AIFullTextParagraph paragraphOf(const Json& paragraph) {
    AIFullTextParagraph p;
    p.paragraph_id = paragraphIdOf(paragraph);
    const Json& words = ToolsExt::getList(paragraph, "words");
    p.words.reserve(words.size());
    for (const auto& word : words) p.words.push_back(wordOf(word));
    return p;
}

// The codes do not follow the enum order: 103 is xmind and 104 sectionSummary, while the enum
// lists sectionSummary first. A cast from the code would therefore mix them up.
AITaskType aiTaskTypeOf(std::int64_t code) {
    switch (code) {
        case 101:
            return AITaskType::fullText;
        case 102:
            return AITaskType::fullTextAbstract;
        case 103:
            return AITaskType::xmind;
        case 104:
            return AITaskType::sectionSummary;
        default:
            return AITaskType::unknown;
    }
}

// Codes outside 1 to 4 become notExist, so 0 and 9 read alike; taskStatusCode still tells them
// apart.
AITaskStatus aiTaskStatusOf(std::int64_t code) {
    switch (code) {
        case 1:
            return AITaskStatus::running;
        case 2:
            return AITaskStatus::success;
        case 3:
            return AITaskStatus::fail;
        case 4:
            return AITaskStatus::notSupport;
        default:
            return AITaskStatus::notExist;
    }
}

// Without a default label, compilers can warn when a new enumerator lacks a name.
const char* aiTaskTypeName(AITaskType type) {
    switch (type) {
        case AITaskType::fullText:
            return "fullText";
        case AITaskType::fullTextAbstract:
            return "fullTextAbstract";
        case AITaskType::sectionSummary:
            return "sectionSummary";
        case AITaskType::xmind:
            return "xmind";
        case AITaskType::unknown:
            break;
    }
    return "unknown";
}

const char* aiTaskStatusName(AITaskStatus status) {
    switch (status) {
        case AITaskStatus::running:
            return "running";
        case AITaskStatus::success:
            return "success";
        case AITaskStatus::fail:
            return "fail";
        case AITaskStatus::notSupport:
            return "notSupport";
        case AITaskStatus::notExist:
            break;
    }
    return "notExist";
}

// The pointer must not be null, since it is dereferenced at once.
AITask AITask::fromJson(std::shared_ptr<const Json> task) {
    AITask t;
    const Json& object = *task;
    t.taskId = ToolsExt::getString(object, "task_id");
    t.taskStatusCode = ToolsExt::getInt(object, "status");
    t.taskStatus = aiTaskStatusOf(t.taskStatusCode);
    t.taskTypeCode = ToolsExt::getInt(object, "task_type");
    t.taskType = aiTaskTypeOf(t.taskTypeCode);
    t.msg = ToolsExt::getString(object, "msg");
    t.errorCode = ToolsExt::getInt(object, "error_code");
    t.tqGap = ToolsExt::getInt(object, "tq_gap");
    t.predictCompleteTime = ToolsExt::getInt(object, "predict_complete_time");
    // Moved last because object refers to what the pointer owns. A non-object is not kept: json
    // stays the default empty object, so the kinds can read from it without a null check.
    if (object.is_object()) t.json = std::move(task);
    return t;
}

// Copies the whole object to get shared ownership; use the shared_ptr overload for large replies.
AITask AITask::fromJson(const Json& task) {
    return fromJson(std::make_shared<const Json>(task));
}

std::string AIFullTextParagraph::allText() const {
    std::string out;
    for (const auto& word : words) out += word.text;
    return out;
}

std::string AIFullText::fullText() const {
    std::string out;
    for (std::size_t i = 0; i < paragraphs.size(); ++i) {
        // The separator goes before each paragraph but the first, so "a", "" and "b" give
        // "a\n\nb", and an empty paragraph keeps its line.
        if (i > 0) out += '\n';
        out += paragraphs[i].allText();
    }
    return out;
}

AIFullTextTask AIFullTextTask::fromJson(std::shared_ptr<const Json> task,
                                        std::optional<AIFullText> transcript) {
    auto kind = commonOf<AIFullTextTask>(std::move(task));
    // The optional decides, not its content: a given transcript without paragraphs still replaces
    // what the object holds.
    kind.data = transcript ? std::move(*transcript) : fullTextOf(*kind.json);
    return kind;
}

AIFullTextAbstractTask AIFullTextAbstractTask::fromJson(std::shared_ptr<const Json> task) {
    auto kind = commonOf<AIFullTextAbstractTask>(std::move(task));
    // Reads through kind.json because the task pointer was moved away above.
    kind.data.paragraph_summary =
        Tools::parseString(pathOf(*kind.json, "paragraph_summary_detail", "paragraph_summary"));
    return kind;
}

AISectionSummaryTask AISectionSummaryTask::fromJson(std::shared_ptr<const Json> task) {
    auto kind = commonOf<AISectionSummaryTask>(std::move(task));
    kind.data = chaptersOf(*kind.json);
    return kind;
}

AIMindTask AIMindTask::fromJson(std::shared_ptr<const Json> task) {
    auto kind = commonOf<AIMindTask>(std::move(task));
    const Json& detail = Tools::parseMap(ToolsExt::at(*kind.json, "mind_map_detail"));
    kind.data.preview_url = ToolsExt::getString(detail, "preview_url");
    kind.data.download_url = ToolsExt::getString(detail, "download_url");
    // Status code 2 with an empty preview_url ends as notSupport with taskStatusCode still 2. A
    // running task without a picture stays running.
    if (kind.taskStatus == AITaskStatus::success && kind.data.preview_url.empty())
        kind.taskStatus = AITaskStatus::notSupport;
    return kind;
}

// The position is the code: txt 0, docx 1, pdf 2, srt 3. Reordering the enum would change the
// codes sent.
int exportTypeCode(ExportType type) {
    return static_cast<int>(type);
}

const char* exportTypeName(ExportType type) {
    switch (type) {
        case ExportType::txt:
            return "txt";
        case ExportType::docx:
            return "docx";
        case ExportType::pdf:
            return "pdf";
        case ExportType::srt:
            break;
    }
    return "srt";
}

}  // namespace pelk
