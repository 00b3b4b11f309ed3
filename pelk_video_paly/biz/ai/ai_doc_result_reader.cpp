/*
 * Reads a result reply in a single SAX pass, splitting it into a JSON body and typed transcripts.
 * Outside the transcripts, a stack of places follows the containers down to a task's paragraph
 * list while a builder collects the JSON; inside such a list a second stack of levels fills
 * paragraphs and words directly. A value of unexpected shape there gets a temporary builder until
 * its outermost container closes. Events therefore go to the temporary builder if there is one,
 * then to the typed levels, then to the outer builder. The first failure stops the parse and
 * becomes the thrown error.
 */
#include "pelk_video_paly/biz/ai/ai_doc_result_reader.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "pelk_video_paly/biz/ai/ai_full_text_fields.h"
#include "toolkit/core/errors.h"
#include "toolkit/json/json_builder.h"

namespace pelk {
namespace {

using toolkit::Json;
using toolkit::JsonBuilder;
using toolkit::JsonLimits;

// Where a container of the reply lies, as far as the way to a transcript goes.
enum class Place { other, root, data, taskList, task, detail, transcription, paragraphs };

// The keys on the way to a transcript.
enum class Key { other, data, taskList, detail, transcription, paragraphs };

// Looks at the name alone; enter() gives it meaning by the parent's place, so a "data" key inside
// a task leads nowhere.
Key keyOf(const std::string& name) {
    if (name == "data") return Key::data;
    if (name == "task_list") return Key::taskList;
    if (name == "transcription_detail") return Key::detail;
    if (name == "transcription") return Key::transcription;
    if (name == "paragraphs") return Key::paragraphs;
    return Key::other;
}

// The levels inside a transcript's paragraph list, read into typed values.
enum class Level { paragraphs, paragraph, words, word };

// A SAX handler (nlohmann's interface). Outside a transcript's paragraph list the events
// go to a JSON builder; inside it they build the paragraphs and words directly. A value
// there that is not of the expected shape is built as JSON by a builder of its own and
// read as the parsed object's conversion would read it. The limits hold throughout:
// depth counts every open container, and every object and array counts its members.
class ResultReader {
public:
    explicit ResultReader(const JsonLimits& limits) : m_limits(limits), m_outer(limits) {}

    // Moves the results out, so it is called once, after the parse has succeeded.
    AIDocResultBody take() {
        AIDocResultBody out;
        out.body = m_outer.take();
        out.transcripts = std::move(m_transcripts);
        return out;
    }
    const std::string& failure() const { return m_failure; }

    bool null() { return scalar(Json(nullptr)); }
    bool boolean(bool value) { return scalar(Json(value)); }
    bool number_integer(Json::number_integer_t value) { return scalar(Json(value)); }
    bool number_unsigned(Json::number_unsigned_t value) { return scalar(Json(value)); }
    bool number_float(Json::number_float_t value, const Json::string_t&) { return scalar(Json(value)); }
    bool string(Json::string_t& value);
    bool binary(Json::binary_t&) { return fail("binary value in a JSON text"); }

    bool start_object(std::size_t) { return open(true); }
    bool start_array(std::size_t) { return open(false); }
    bool end_object() { return close(true); }
    bool end_array() { return close(false); }
    bool key(Json::string_t& name);

    bool parse_error(std::size_t, const std::string&, const Json::exception& error) {
        return fail(std::string("malformed JSON text: ") + error.what());
    }

private:
    // From a task downwards, `task` holds that task's index in the list; `elements` is advanced
    // only in the frame of the task list itself.
    struct OuterFrame {
        Place place = Place::other;
        std::size_t task = 0;
        std::size_t elements = 0;
    };
    struct TypedFrame {
        Level level;
        std::size_t count = 0;
    };

    bool typed() const { return !m_typed.empty(); }
    // The three parts never count a container twice: the paragraph list is already closed again in
    // m_outer while its contents are read, and the first entry of m_typed stands for it.
    std::size_t depth() const { return m_outer.depth() + m_typed.size() + (m_sub ? m_sub->depth() : 0); }

    // Keeps the first reason, and the false it returns makes the parser stop.
    bool fail(const std::string& reason) {
        if (m_failure.empty()) m_failure = reason;
        return false;
    }
    bool failDeep() {
        return fail("JSON text nests deeper than " + std::to_string(m_limits.maxDepth) + " levels");
    }
    bool forwarded(bool ok, const JsonBuilder& builder) { return ok || fail(builder.failure()); }

    // Outside the paragraph lists: where a value about to start lies, forgetting the
    // transcripts it replaces (a repeated key's last value wins, as in the parsed reply).
    Place enter(bool object, bool array, std::size_t& task);

    // Inside them.
    bool countTyped();
    bool typedScalar(Json value);
    void deliver(Json value);
    bool startSub(bool object);
    bool openTyped(bool object);
    bool closeTyped();

    bool scalar(Json value);
    bool open(bool object);
    bool close(bool object);

    const JsonLimits m_limits;
    JsonBuilder m_outer;
    std::vector<OuterFrame> m_path;
    Key m_key = Key::other;

    AIDocTranscripts m_transcripts;
    // Points into m_transcripts while a paragraph list is open and is null otherwise. Map entries
    // do not move when others are added, and enter(), which erases entries, is not called while a
    // list is open.
    AIFullText* m_transcript = nullptr;
    std::vector<TypedFrame> m_typed;
    AIFullTextParagraph m_paragraph;
    std::string m_paragraphKey;
    // The paragraph's members other than "words", kept as JSON until the paragraph closes and its
    // id is read from them.
    Json m_paragraphRest;
    AIFullTextParagraphWord m_word;
    std::string m_wordKey;

    // A value of an unexpected shape inside a paragraph list, built as JSON.
    std::unique_ptr<JsonBuilder> m_sub;
    std::string m_failure;
};

// Also called for scalars, with both flags false, because a scalar can replace a container: in
// {"data": {...}, "data": null} the second "data" must drop the transcripts of the first.
Place ResultReader::enter(bool object, bool array, std::size_t& task) {
    if (m_path.empty()) return object ? Place::root : Place::other;
    OuterFrame& parent = m_path.back();
    switch (parent.place) {
        case Place::root:
            if (m_key != Key::data) break;
            m_transcripts.clear();
            return object ? Place::data : Place::other;
        case Place::data:
            if (m_key != Key::taskList) break;
            m_transcripts.clear();
            return array ? Place::taskList : Place::other;
        case Place::taskList:
            // Counts every element, scalars included, so that the index stays the element's true
            // position in the list.
            task = parent.elements++;
            return object ? Place::task : Place::other;
        case Place::task:
            if (m_key != Key::detail) break;
            task = parent.task;
            m_transcripts.erase(task);
            return object ? Place::detail : Place::other;
        case Place::detail:
            if (m_key != Key::transcription) break;
            task = parent.task;
            m_transcripts.erase(task);
            return object ? Place::transcription : Place::other;
        case Place::transcription:
            if (m_key != Key::paragraphs) break;
            task = parent.task;
            m_transcripts.erase(task);
            return array ? Place::paragraphs : Place::other;
        // A paragraph list is handed to m_typed and never pushed on m_path, so only Place::other
        // really arrives here.
        case Place::paragraphs:
        case Place::other:
            break;
    }
    return Place::other;
}

bool ResultReader::key(Json::string_t& name) {
    if (m_sub) return forwarded(m_sub->key(name), *m_sub);
    if (!typed()) {
        const Place place = m_path.empty() ? Place::other : m_path.back().place;
        // Below a place off the way no key can matter, so the name comparisons are spared.
        m_key = place == Place::other ? Key::other : keyOf(name);
        return forwarded(m_outer.key(name), m_outer);
    }
    // Only paragraph and word objects receive keys here, since any other object is read by m_sub.
    // Repeated keys count each time: with a limit of 3, the fourth key fails.
    TypedFrame& frame = m_typed.back();
    if (++frame.count > m_limits.maxMembers) {
        return fail("JSON object has more than " + std::to_string(m_limits.maxMembers) + " members");
    }
    if (frame.level == Level::word) {
        m_wordKey = std::move(name);
        return true;
    }
    m_paragraphKey = std::move(name);
    // A repeated "words" replaces the earlier list.
    if (m_paragraphKey == "words") m_paragraph.words.clear();
    return true;
}

// Counts the elements of the two list levels; members of paragraphs and words were already counted
// in key().
bool ResultReader::countTyped() {
    TypedFrame& frame = m_typed.back();
    if (frame.level != Level::paragraphs && frame.level != Level::words) return true;
    if (++frame.count > m_limits.maxMembers) {
        return fail("JSON array has more than " + std::to_string(m_limits.maxMembers) + " elements");
    }
    return true;
}

// Takes a complete value to the innermost open level. In the two lists it becomes a whole
// paragraph or word, so an element that is not an object still keeps its place.
void ResultReader::deliver(Json value) {
    switch (m_typed.back().level) {
        case Level::paragraphs:
            m_transcript->paragraphs.push_back(paragraphOf(value));
            return;
        case Level::paragraph:
            // "words" that are not a list read as no words.
            if (m_paragraphKey != "words") m_paragraphRest[m_paragraphKey] = std::move(value);
            return;
        case Level::words:
            m_paragraph.words.push_back(wordOf(value));
            return;
        case Level::word:
            setWordField(m_word, m_wordKey, value);
            return;
    }
}

bool ResultReader::typedScalar(Json value) {
    if (!countTyped()) return false;
    deliver(std::move(value));
    return true;
}

bool ResultReader::string(Json::string_t& value) {
    if (m_sub) return forwarded(m_sub->string(value), *m_sub);
    if (!typed()) return scalar(Json(std::move(value)));
    // The bulk of a transcript: a word's texts, taken over without a copy.
    if (m_typed.back().level == Level::word) {
        // No count is missed by returning early, because countTyped() ignores the word level. A
        // field that is not a text field gives null and goes on to setWordField().
        if (std::string* text = wordTextField(m_word, m_wordKey)) {
            *text = std::move(value);
            return true;
        }
    }
    return typedScalar(Json(std::move(value)));
}

bool ResultReader::scalar(Json value) {
    if (m_sub) return forwarded(m_sub->value(std::move(value)), *m_sub);
    if (typed()) return typedScalar(std::move(value));
    std::size_t task = 0;
    // The place is of no use for a scalar, but the call must be made: it advances the task index
    // and forgets a replaced transcript.
    enter(false, false, task);
    return forwarded(m_outer.value(std::move(value)), m_outer);
}

bool ResultReader::startSub(bool object) {
    if (depth() >= m_limits.maxDepth) return failDeep();
    JsonLimits limits = m_limits;
    // The temporary builder gets only the levels that are left. Inside a word ten containers are
    // open, six in m_outer and four typed, so a limit of 64 leaves 54. The check above keeps this
    // subtraction from going below one.
    limits.maxDepth = m_limits.maxDepth - depth();
    m_sub = std::make_unique<JsonBuilder>(limits);
    return forwarded(object ? m_sub->start_object(0) : m_sub->start_array(0), *m_sub);
}

bool ResultReader::openTyped(bool object) {
    if (!countTyped()) return false;
    const Level level = m_typed.back().level;
    std::optional<Level> next;
    // Only these three steps continue the typed reading; any other container, such as a list
    // directly among the paragraphs, is built as JSON instead.
    if (level == Level::paragraphs && object) next = Level::paragraph;
    if (level == Level::paragraph && !object && m_paragraphKey == "words") next = Level::words;
    if (level == Level::words && object) next = Level::word;
    if (!next) return startSub(object);
    if (depth() >= m_limits.maxDepth) return failDeep();
    if (*next == Level::paragraph) {
        // Starts afresh, since closing the previous paragraph moved its contents away and its
        // other members must not leak into this one.
        m_paragraph = AIFullTextParagraph();
        m_paragraphRest = Json::object();
    } else if (*next == Level::word) {
        m_word = AIFullTextParagraphWord();
    }
    m_typed.push_back({*next});
    return true;
}

bool ResultReader::closeTyped() {
    const Level level = m_typed.back().level;
    m_typed.pop_back();
    switch (level) {
        case Level::paragraphs:
            m_transcript = nullptr;
            return true;
        case Level::paragraph:
            // The id is read only now because its key may stand before or after "words".
            m_paragraph.paragraph_id = paragraphIdOf(m_paragraphRest);
            m_transcript->paragraphs.push_back(std::move(m_paragraph));
            return true;
        case Level::words:
            return true;
        case Level::word:
            m_paragraph.words.push_back(std::move(m_word));
            return true;
    }
    return true;
}

bool ResultReader::open(bool object) {
    if (m_sub) return forwarded(object ? m_sub->start_object(0) : m_sub->start_array(0), *m_sub);
    if (typed()) return openTyped(object);
    std::size_t task = 0;
    const Place place = enter(object, !object, task);
    if (place == Place::paragraphs) {
        // An empty list stands in the reply for the paragraphs read here; it passes the
        // builder's own checks of depth and members on the way.
        if (!forwarded(m_outer.start_array(0), m_outer) || !forwarded(m_outer.end_array(), m_outer))
            return false;
        // Creates the entry even if the list turns out empty, so such a task still has a
        // transcript, one without paragraphs.
        m_transcript = &m_transcripts[task];
        m_typed.push_back({Level::paragraphs});
        return true;
    }
    if (!forwarded(object ? m_outer.start_object(0) : m_outer.start_array(0), m_outer)) return false;
    // Pushed only after the builder has accepted the container, which keeps m_path in step with
    // the builder's open containers.
    m_path.push_back({place, task});
    return true;
}

bool ResultReader::close(bool object) {
    if (m_sub) {
        const bool ok = forwarded(object ? m_sub->end_object() : m_sub->end_array(), *m_sub);
        // Still inside the unexpected value; only when its outermost container closes is it
        // complete and can be delivered. openTyped() counted it when it began, so it is not
        // counted again.
        if (m_sub->depth() > 0) return ok;
        Json value = m_sub->take();
        m_sub.reset();
        deliver(std::move(value));
        return ok;
    }
    if (typed()) return closeTyped();
    m_path.pop_back();
    return forwarded(object ? m_outer.end_object() : m_outer.end_array(), m_outer);
}

}  // namespace

AIDocResultBody readAIDocResult(std::string_view text, const JsonLimits& limits) {
    // Checked before any parsing, so an overlong text costs no work; a text of exactly the limit
    // is accepted.
    if (text.size() > limits.maxTextBytes) {
        throw toolkit::FormatError("JSON text of " + std::to_string(text.size()) + " bytes is longer than " +
                                   std::to_string(limits.maxTextBytes) + " bytes");
    }
    ResultReader reader(limits);
    const char* begin = text.data();
    // The parse also fails on text left after the first JSON value, which reaches the reader
    // through parse_error() and so has a reason recorded.
    if (!Json::sax_parse(begin, begin + text.size(), &reader)) {
        throw toolkit::FormatError(reader.failure().empty() ? "malformed JSON text" : reader.failure());
    }
    return reader.take();
}

}  // namespace pelk
