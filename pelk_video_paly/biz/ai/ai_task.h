#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/json/json.h"

namespace pelk {

// The four tasks the AI service runs for a video's summary.
enum class AITaskType { unknown, fullText, fullTextAbstract, sectionSummary, xmind };
enum class AITaskStatus { notExist, running, success, fail, notSupport };

AITaskType aiTaskTypeOf(std::int64_t code);
AITaskStatus aiTaskStatusOf(std::int64_t code);
// "fullText", "running": the names monitoring records carry.
const char* aiTaskTypeName(AITaskType type);
const char* aiTaskStatusName(AITaskStatus status);

// One task of a reply's "task_list". Every field reads leniently, so a malformed
// object never fails. The raw object is shared, not copied: a task is parsed from it
// once as a plain task and once as its kind. A transcript task read from a result reply
// has its words in `data` only: the reply's reader leaves its paragraphs out of the
// object, which would otherwise hold megabytes nobody reads again (a retry shows the
// task running from its identity and kind alone).
struct AITask {
    std::string taskId;
    std::int64_t taskStatusCode = 0;
    AITaskStatus taskStatus = AITaskStatus::notExist;
    std::int64_t taskTypeCode = 0;
    AITaskType taskType = AITaskType::unknown;
    std::string msg;
    std::int64_t errorCode = 0;
    std::int64_t tqGap = 0;  // ms the service asks to wait before asking again
    std::int64_t predictCompleteTime = 0;
    std::shared_ptr<const toolkit::Json> json =
        std::make_shared<const toolkit::Json>(toolkit::Json::object());

    static AITask fromJson(std::shared_ptr<const toolkit::Json> task);
    static AITask fromJson(const toolkit::Json& task);

    bool isRunning() const { return taskStatus == AITaskStatus::running; }
};

// A task with the result of its kind.
template <class Payload>
struct AITypedTask : AITask {
    Payload data;
};

struct AIFullTextParagraphWord {
    std::string id;
    std::string sid;  // the sentence
    std::string paragraphId;
    std::string speakerId;
    std::int64_t startTime = 0;  // ms from the start of the video
    std::int64_t endTIme = 0;
    std::string text;

    // A word is known by its id.
    bool operator==(const AIFullTextParagraphWord& other) const { return this == &other || id == other.id; }
};

struct AIFullTextParagraph {
    std::string paragraph_id;
    std::vector<AIFullTextParagraphWord> words;

    // The words run together, as the paragraph reads.
    std::string allText() const;
};

struct AIFullText {
    std::vector<AIFullTextParagraph> paragraphs;

    // One line per paragraph, no line feed after the last.
    std::string fullText() const;
};

struct AIFullTextAbstract {
    std::string paragraph_summary;
};

struct AISectionSummary {
    std::string id;
    std::int64_t start = 0;  // ms
    std::int64_t end = 0;
    std::string headline;
    std::string summary;
};

struct AISummaryXMind {
    std::string preview_url;   // the picture shown in the panel
    std::string download_url;  // the file offered for download
};

struct AIFullTextTask : AITypedTask<AIFullText> {
    // `transcript`: the words a result reply's reader took straight from its text, in
    // place of those of the object (whose paragraphs it left out).
    static AIFullTextTask fromJson(std::shared_ptr<const toolkit::Json> task,
                                   std::optional<AIFullText> transcript = std::nullopt);
};
struct AIFullTextAbstractTask : AITypedTask<AIFullTextAbstract> {
    static AIFullTextAbstractTask fromJson(std::shared_ptr<const toolkit::Json> task);
};
struct AISectionSummaryTask : AITypedTask<std::vector<AISectionSummary>> {
    static AISectionSummaryTask fromJson(std::shared_ptr<const toolkit::Json> task);
};
struct AIMindTask : AITypedTask<AISummaryXMind> {
    // A finished mind map without a picture cannot be shown: it reads as not supported
    // (the raw status code stays).
    static AIMindTask fromJson(std::shared_ptr<const toolkit::Json> task);
};

// The transcript export formats; the position is the export request's type code and
// the name the file's extension.
enum class ExportType { txt, docx, pdf, srt };
int exportTypeCode(ExportType type);
const char* exportTypeName(ExportType type);

}  // namespace pelk
