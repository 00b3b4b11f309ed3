#pragma once

#include <cstddef>
#include <map>
#include <string_view>

#include "pelk_video_paly/biz/ai/ai_task.h"
#include "toolkit/json/json.h"
#include "toolkit/json/json_parse.h"

namespace pelk {

// Transcripts read from a result reply, by their task's place in "task_list".
using AIDocTranscripts = std::map<std::size_t, AIFullText>;

// A result reply as its reader leaves it.
struct AIDocResultBody {
    AIDocResultBody() {}  // NOLINT: not an aggregate, for coroutine frames (see HttpReply)
    // The reply, where each task's "transcription_detail"."transcription"."paragraphs"
    // list is left empty when it was read into `transcripts`.
    toolkit::Json body;
    AIDocTranscripts transcripts;
};

// Reads a result reply's JSON text within `limits`, the bounds and error of
// toolkit::parseJson. A two-hour transcript is tens of thousands of words: they are
// built as typed words while the text is read, never as JSON values first, the way
// AIFullTextTask would read them from the parsed object (the same lenient fields).
AIDocResultBody readAIDocResult(std::string_view text, const toolkit::JsonLimits& limits);

}  // namespace pelk
