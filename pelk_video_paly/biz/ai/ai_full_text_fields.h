#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "pelk_video_paly/biz/ai/ai_task.h"
#include "toolkit/json/json.h"

// How a transcript's JSON reads into its words, leniently: shared by the conversion of
// a parsed task and by the result reply's reader, which builds the words as it reads.
namespace pelk {

// A text field: a text as it is, anything else as the lenient reading makes it.
std::string textOf(const toolkit::Json& value);
// A number field: an integer as it is, anything else as the lenient reading makes it.
std::int64_t numberOf(const toolkit::Json& value);

// The word's member `key` when it is a text ("id", "sentence_id", "paragraph_id",
// "speaker_id", "text") or a number ("start", "end"); null for any other key.
std::string* wordTextField(AIFullTextParagraphWord& word, std::string_view key);
std::int64_t* wordNumberField(AIFullTextParagraphWord& word, std::string_view key);
// Sets the member `key` from `value`; other keys are ignored.
void setWordField(AIFullTextParagraphWord& word, std::string_view key, const toolkit::Json& value);

// A word, a paragraph from their JSON; a value that is not an object gives an empty one.
AIFullTextParagraphWord wordOf(const toolkit::Json& word);
AIFullTextParagraph paragraphOf(const toolkit::Json& paragraph);
// A paragraph object's "paragraph_id".
std::string paragraphIdOf(const toolkit::Json& paragraph);

}  // namespace pelk
