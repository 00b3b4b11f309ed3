/*
 * Turns a JSON map of launch arguments or a shell request into a MediaSource, and compares or
 * prints such records. The file-local readers differ in strictness: required texts throw when
 * absent, optional ones accept absence or null, and flags never throw. fromMap builds into a local
 * record, so a throw part-way leaves the caller with no half-filled one.
 */
#include "pelk_video_paly/media_source.h"

#include "pelk_video_paly/utils/tools.h"
#include "toolkit/core/errors.h"

namespace pelk {
namespace {

using toolkit::Json;

// A map that is not an object reads as having no keys. A key holding JSON null still gives a
// non-null pointer, so callers must tell null from absent themselves.
const Json* find(const Json& map, const std::string& key) {
    if (!map.is_object()) return nullptr;
    auto it = map.find(key);
    return it == map.end() ? nullptr : &*it;
}

std::string requiredText(const Json& map, const std::string& key) {
    const Json* v = find(map, key);
    if (v == nullptr || !v->is_string()) {
        throw toolkit::TypeError("media source: \"" + key + "\" must be a text");
    }
    return v->get<std::string>();
}

std::optional<std::string> optionalText(const Json& map, const std::string& key) {
    const Json* v = find(map, key);
    if (v == nullptr || v->is_null()) return std::nullopt;
    if (!v->is_string()) throw toolkit::TypeError("media source: \"" + key + "\" must be a text or null");
    return v->get<std::string>();
}

// The fallback replaces an absent or null value only: an empty text is kept, and a number such as
// 12 under "position" throws rather than being converted.
std::string textOr(const Json& map, const std::string& key, const std::string& fallback) {
    return optionalText(map, key).value_or(fallback);
}

// Flags arrive as texts; only the exact text "true" counts.
bool isTrueText(const Json& map, const std::string& key) {
    const Json* v = find(map, key);
    return v != nullptr && v->is_string() && v->get<std::string>() == "true";
}

std::string orNull(const std::optional<std::string>& s) {
    return s.value_or("null");
}

}  // namespace

MediaSource MediaSource::fromMap(const Json& map, std::optional<bool> isAudio) {
    MediaSource m;
    m.playerId = requiredText(map, "playerId");
    // A value from the caller wins over the map; without one, any "action" other than the text
    // "audio" means video.
    if (isAudio) {
        m.isAudio = *isAudio;
    } else {
        const Json* action = find(map, "action");
        m.isAudio = action != nullptr && action->is_string() && action->get<std::string>() == "audio";
    }
    m.type = requiredText(map, "type");
    m.subType = requiredText(map, "subType");
    m.from = requiredText(map, "from");
    // Auto-play is on by default, unlike the other flags: no key gives true, "true" gives true,
    // but "false", null or a JSON boolean true gives false.
    m.playAuto = find(map, "playAuto") == nullptr || isTrueText(map, "playAuto");
    m.fid = optionalText(map, "fid");
    m.filePath = optionalText(map, "filePath");
    m.source = textOr(map, "source", "");
    m.cloudPos = isTrueText(map, "cloudPos");
    m.position = textOr(map, "position", "0");
    m.sourceLang = optionalText(map, "sourceLang");
    m.translateLang = optionalText(map, "translateLang");
    m.audioMode = textOr(map, "audioMode", "normal");
    m.isSharePreview = isTrueText(map, "isSharePreview");
    m.fidToken = textOr(map, "fidToken", "");
    m.stoken = textOr(map, "stoken", "");
    m.pwdId = textOr(map, "pwdId", "");
    m.seriesId = ToolsExt::getString(map, "seriesId");
    // This key is spelled with an underscore, unlike its neighbours.
    m.courseId = ToolsExt::getString(map, "course_id");
    m.noteId = ToolsExt::getString(map, "noteId");
    return m;
}

std::string MediaSource::toString() const {
    // fromMap leaves fileName and fromType at their defaults, so a fresh record prints an empty
    // name until they are set.
    return orNull(fid) + " " + fileName + " " + position + " " + seriesId + " " + pelk::toString(fromType);
}

bool sameMediaSource(const MediaSource& a, const MediaSource& b) {
    // Narrower than operator==: playerId, fileName and fromType are not compared either. An absent
    // fid and an empty one count as different media.
    return a.isAudio == b.isAudio && a.audioMode == b.audioMode && a.type == b.type &&
           a.subType == b.subType && a.from == b.from && a.fid == b.fid && a.source == b.source &&
           a.filePath == b.filePath && a.sourceLang == b.sourceLang && a.translateLang == b.translateLang &&
           a.isSharePreview == b.isSharePreview && a.pwdId == b.pwdId;
}

}  // namespace pelk
