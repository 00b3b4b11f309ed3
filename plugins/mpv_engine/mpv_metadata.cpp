/*
 * Picks what the app needs out of mpv's track list, already converted to JSON: either a flat list
 * of all usable tracks or the id of one external subtitle. Both functions walk the list alike and
 * pass over entries that are not objects or lack an integer id.
 */
#include "plugins/mpv_engine/mpv_metadata.h"

#include <map>

namespace plugins::mpv {

namespace {

std::optional<int> trackKind(const std::string& mpvType) {
    static const std::map<std::string, int> kinds{
        {"video", kVideoTrack}, {"audio", kAudioTrack}, {"sub", kSubtitleTrack}};
    const auto it = kinds.find(mpvType);
    // A type outside the table gives nothing, and metaDataOf then leaves the track out.
    if (it == kinds.end()) return std::nullopt;
    return it->second;
}

// A missing field and one that is not text both read as empty.
std::string textOf(const toolkit::Json& track, const char* key) {
    const auto it = track.find(key);
    return it != track.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

// An audio track with id 2 and lang "en" but no title becomes type 2, index 2, an empty title,
// language "en" and plugin false. Input that is not an array still gives an object, with an empty
// track list.
toolkit::Json metaDataOf(const toolkit::Json& trackList) {
    auto tracks = toolkit::Json::array();
    if (trackList.is_array()) {
        for (const auto& track : trackList) {
            if (!track.is_object()) continue;
            const auto kind = trackKind(textOf(track, "type"));
            const auto id = track.find("id");
            if (!kind || id == track.end() || !id->is_number_integer()) continue;
            tracks.push_back(toolkit::Json{{"track_type", *kind},
                                           {"track_index", id->get<std::int64_t>()},
                                           {"track_title", textOf(track, "title")},
                                           {"track_language", textOf(track, "lang")},
                                           {"track_is_plugin", track.value("external", false)}});
        }
    }
    return toolkit::Json{{"tracks", std::move(tracks)}};
}

// The highest id counts as the newest: if the same source was added as tracks 3 and 5, the answer
// is 5. The source must match mpv's external-filename exactly.
std::optional<std::int64_t> addedSubtitleId(const toolkit::Json& trackList, const std::string& source) {
    std::optional<std::int64_t> newest;
    if (!trackList.is_array()) return newest;
    for (const auto& track : trackList) {
        if (!track.is_object() || textOf(track, "type") != "sub" || !track.value("external", false)) continue;
        if (textOf(track, "external-filename") != source) continue;
        const auto id = track.find("id");
        if (id != track.end() && id->is_number_integer())
            newest = std::max(newest.value_or(0), id->get<std::int64_t>());
    }
    return newest;
}

}  // namespace plugins::mpv
