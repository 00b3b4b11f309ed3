/*
 * Turns the remembered track and resolution choices into JSON and back, and into short text.
 * Reading is strict about kinds but lenient about gaps: a missing key and a null both become an
 * absent value, while a value of another kind throws. Writing stores each absent value as an
 * explicit null, so what is written reads back as an equal object.
 */
#include "pelk_video_paly/store/effects/video_user_inherit_options.h"

#include "toolkit/core/errors.h"

namespace pelk {
namespace {

// A number under "title", for example, throws instead of being treated as absent, and the error
// names the key.
std::optional<std::string> inheritTextOrNull(const toolkit::Json& map, const char* key) {
    auto it = map.find(key);
    if (it == map.end() || it->is_null()) return std::nullopt;
    if (!it->is_string()) throw toolkit::TypeError(std::string("\"") + key + "\" is not a text");
    return it->get<std::string>();
}

// Only the outer kind is checked here; the fields inside are checked by
// UserInheritTrackInfo::fromJson, whose TypeError passes through.
std::optional<UserInheritTrackInfo> inheritTrackOrNull(const toolkit::Json& map, const char* key) {
    auto it = map.find(key);
    if (it == map.end() || it->is_null()) return std::nullopt;
    if (!it->is_object()) throw toolkit::TypeError(std::string("\"") + key + "\" is not a map");
    return UserInheritTrackInfo::fromJson(*it);
}

toolkit::Json inheritNullable(const std::optional<std::string>& value) {
    return value ? toolkit::Json(*value) : toolkit::Json(nullptr);
}

}  // namespace

// The match is exact and case-sensitive, so "und" and an empty title are bad but "Und" is not. An
// absent title is not bad either.
bool UserInheritTrackInfo::isBadCase() const {
    return title && (*title == "und" || *title == "unknow" || title->empty());
}

std::string UserInheritTrackInfo::toString() const {
    return "[" + language.value_or("null") + ":" + title.value_or("null") + "]";
}

// Both fields may end up absent; the result is then still a present track, distinct from no track
// at all.
UserInheritTrackInfo UserInheritTrackInfo::fromJson(const toolkit::Json& json) {
    UserInheritTrackInfo out;
    out.title = inheritTextOrNull(json, "title");
    out.language = inheritTextOrNull(json, "language");
    return out;
}

toolkit::Json UserInheritTrackInfo::toJson() const {
    toolkit::Json out = toolkit::Json::object();
    out["title"] = inheritNullable(title);
    out["language"] = inheritNullable(language);
    return out;
}

std::string trackText(const std::optional<UserInheritTrackInfo>& track) {
    return track ? track->toString() : "null";
}

// With resolution "1080", an audio track titled "Main" in "en" and no subtitle this gives
// "res:1080 audio:[en:Main] subtitle:null".
std::string VideoUserInheritOptions::toString() const {
    return "res:" + resolution.value_or("null") + " audio:" + trackText(audioTrack) +
           " subtitle:" + trackText(subtitleTrack);
}

// One value of the wrong kind fails the whole object; no partly filled options are returned.
VideoUserInheritOptions VideoUserInheritOptions::fromJson(const toolkit::Json& json) {
    VideoUserInheritOptions out;
    out.resolution = inheritTextOrNull(json, "resolution");
    out.audioTrack = inheritTrackOrNull(json, "audioTrack");
    out.subtitleTrack = inheritTrackOrNull(json, "subtitleTrack");
    return out;
}

toolkit::Json VideoUserInheritOptions::toJson() const {
    toolkit::Json out = toolkit::Json::object();
    out["resolution"] = inheritNullable(resolution);
    out["audioTrack"] = audioTrack ? audioTrack->toJson() : toolkit::Json(nullptr);
    out["subtitleTrack"] = subtitleTrack ? subtitleTrack->toJson() : toolkit::Json(nullptr);
    return out;
}

}  // namespace pelk
