/*
 * Decodes the engine's JSON event maps into VideoEvent values. decodeVideoEvent looks the event
 * name up in a table whose rows give the event type and the fields to fill, while
 * decodeExtendEvent handles its two names by hand. Both read the name through eventName, so a
 * payload that is no map throws FormatError, and a missing or unrecognized name yields an event of
 * type unknown with nothing else set.
 */
#include "vell_video_plugin/api/video_event.h"

#include <array>
#include <utility>

#include "toolkit/core/errors.h"

namespace vell {

namespace {

// Which fields a row fills besides the type: none leaves them empty, map keeps the raw payload,
// initialized adds duration and size to it, firstFrame adds size, and buffered stores the ranges
// without the payload.
enum class Fill { none, map, initialized, firstFrame, buffered };

struct KindRow {
    const char* wire;
    VideoEventType type;
    Fill fill;
};

// Names must match exactly, and each appears once, as the lookup stops at the first match.
// onDestroy has no row, so on this channel it decodes as unknown.
constexpr std::array kKinds{
    KindRow{"initialized", VideoEventType::initialized, Fill::initialized},
    KindRow{"completed", VideoEventType::completed, Fill::none},
    KindRow{"bufferingUpdate", VideoEventType::bufferingUpdate, Fill::buffered},
    KindRow{"bufferingStart", VideoEventType::bufferingStart, Fill::none},
    KindRow{"bufferingEnd", VideoEventType::bufferingEnd, Fill::none},
    KindRow{"firstFrame", VideoEventType::firstFrame, Fill::firstFrame},
    KindRow{"bufferPercent", VideoEventType::bufferPercent, Fill::map},
    KindRow{"onStart", VideoEventType::onStart, Fill::none},
    KindRow{"onPause", VideoEventType::onPause, Fill::none},
    KindRow{"onError", VideoEventType::onError, Fill::map},
    KindRow{"onStat", VideoEventType::onStat, Fill::map},
    KindRow{"subtitlesAdded", VideoEventType::subtitlesAdded, Fill::map},
    KindRow{"subtitlesInit", VideoEventType::subtitlesInit, Fill::none},
    KindRow{"subtitlesStart", VideoEventType::subtitlesStart, Fill::none},
    KindRow{"subtitlesPause", VideoEventType::subtitlesPause, Fill::none},
    KindRow{"subtitlesStop", VideoEventType::subtitlesStop, Fill::none},
    KindRow{"subtitlesRender", VideoEventType::subtitlesRender, Fill::map},
    KindRow{"onAudioNoDriver", VideoEventType::onAudioNoDriver, Fill::none},
    KindRow{"onKestelLog", VideoEventType::onKestelLog, Fill::map},
    KindRow{"onHDRStatus", VideoEventType::onHDRStatus, Fill::map},
    KindRow{"onMediaInfoT3", VideoEventType::onMediaInfoT3, Fill::map},
    KindRow{"onSubtitleLanguageDetected", VideoEventType::onSubtitleLanguageDetected, Fill::map},
};

std::string eventName(const toolkit::Json& event) {
    if (!event.is_object()) throw toolkit::FormatError("engine event is not a map");
    const auto it = event.find("event");
    return it != event.end() && it->is_string() ? it->get<std::string>() : std::string();
}

double dimension(const toolkit::Json& event, const char* key) {
    const auto it = event.find(key);
    // Absent and null both read as 0, so an event with only a width of 1920 gives a size of 1920
    // by 0; a value that is present but no number still throws.
    if (it == event.end() || it->is_null()) return 0.0;
    if (!it->is_number())
        throw toolkit::FormatError(std::string("engine event \"") + key + "\" is not a number");
    return it->get<double>();
}

Size sizeOf(const toolkit::Json& event) {
    return {dimension(event, "width"), dimension(event, "height")};
}

Duration integerMs(const toolkit::Json& value, const char* what) {
    // A number stored as floating point is refused too: 1500 passes, 1500.0 throws.
    if (!value.is_number_integer())
        throw toolkit::FormatError(std::string(what) + " is not integer milliseconds");
    return milliseconds(value.get<std::int64_t>());
}

std::vector<DurationRange> rangesOf(const toolkit::Json& event) {
    const auto it = event.find("values");
    if (it == event.end() || !it->is_array()) throw toolkit::FormatError("buffered \"values\" is not a list");
    std::vector<DurationRange> ranges;
    for (const auto& pair : *it) {
        // Elements past the second are ignored. One bad pair rejects the whole event, while an
        // empty list is valid and gives no ranges.
        if (!pair.is_array() || pair.size() < 2) throw toolkit::FormatError("buffered range is not a pair");
        ranges.push_back({integerMs(pair[0], "range start"), integerMs(pair[1], "range end")});
    }
    return ranges;
}

}  // namespace

std::string DurationRange::toString() const {
    return "DurationRange(start: " + std::to_string(start.count()) +
           "us, end: " + std::to_string(end.count()) + "us)";
}

VideoEvent decodeVideoEvent(const toolkit::Json& event) {
    const auto name = eventName(event);
    VideoEvent out;
    for (const auto& row : kKinds) {
        if (name != row.wire) continue;
        out.eventType = row.type;
        switch (row.fill) {
            case Fill::none:
                break;
            case Fill::map:
                out.map = event;
                break;
            case Fill::initialized: {
                const auto it = event.find("duration");
                // A missing duration throws, unlike a missing width or height, and a null one is
                // refused by integerMs.
                if (it == event.end()) throw toolkit::FormatError("\"initialized\" without \"duration\"");
                out.duration = integerMs(*it, "\"initialized\" duration");
                out.size = sizeOf(event);
                out.map = event;
                break;
            }
            case Fill::firstFrame:
                out.size = sizeOf(event);
                out.map = event;
                break;
            case Fill::buffered:
                out.buffered = rangesOf(event);
                break;
        }
        return out;
    }
    // No row matched: the type keeps its default, unknown, and the payload is not kept.
    return out;
}

// Names the player channel knows, such as onError, come out as unknown here. The destroy notice
// carries no payload, even if the engine sent more with it.
VideoEvent decodeExtendEvent(const toolkit::Json& event) {
    const auto name = eventName(event);
    VideoEvent out;
    if (name == "onStat") {
        out.eventType = VideoEventType::onStat;
        out.map = event;
    } else if (name == "onDestroy") {
        out.eventType = VideoEventType::onDestroy;
    }
    return out;
}

}  // namespace vell
