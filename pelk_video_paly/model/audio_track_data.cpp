/*
 * Picks the audio tracks out of the engine's metadata and prepares their titles for display and
 * logging. AudioTrackData::fromMetaJson filters the "tracks" list by type and hands each match to
 * AudioTrackInfo::fromMetaJson, which reads the keys strictly through a shared table and then
 * fills in a poor title. A wrong kind in a matching track throws through both, so the caller never
 * gets a partial list.
 */
#include "pelk_video_paly/model/audio_track_data.h"

#include "pelk_video_paly/model/json_field.h"
#include "pelk_video_paly/model/json_record.h"
#include "pelk_video_paly/utils/tools.h"

namespace pelk {

using json_field::arrayAt;
using json_field::requireObject;

namespace {

const json_record::Table<AudioTrackInfo>& audioTrackInfoTable() {
    using json_record::field;
    static const json_record::Table<AudioTrackInfo> table{
        "AudioTrackInfo",
        {
            field("track_index", &AudioTrackInfo::index),
            field("track_title", &AudioTrackInfo::title),
            field("track_language", &AudioTrackInfo::language),
        },
    };
    return table;
}

constexpr double kAudioTrackType = 2;

// Engines label untitled tracks with these placeholders; the language says more.
bool isPlaceholderTitle(const std::optional<std::string>& title) {
    return !title || title->empty() || StringUtils::equalsIgnoreCase("unknown", title) ||
           StringUtils::equalsIgnoreCase("und", title);
}

std::string trackTextOrNull(const std::optional<std::string>& text) {
    return text.value_or("null");
}

}  // namespace

AudioTrackInfo AudioTrackInfo::fromMetaJson(const Json& json) {
    AudioTrackInfo track = json_record::readRecord(json, audioTrackInfoTable());
    // Needs the language already read. A title of "und" with language "en" becomes "en"; without a
    // language the title ends up empty and displayName gives "unknown".
    if (isPlaceholderTitle(track.title)) track.title = track.language;
    return track;
}

std::string AudioTrackInfo::displayName() const {
    return title && !title->empty() ? *title : "unknown";
}

std::string AudioTrackInfo::toString() const {
    return "[index:" + (index ? std::to_string(*index) : "null") + " " + trackTextOrNull(language) + ":" +
           trackTextOrNull(title) + "]";
}

AudioTrackData AudioTrackData::fromMetaJson(const Json& json) {
    requireObject(json, "metadata");
    AudioTrackData data;
    const Json* tracks = arrayAt(json, "tracks");
    // Absent or null "tracks" gives an empty list, with curIndex still at its default 0.
    if (!tracks) return data;
    for (const Json& element : *tracks) {
        // The object check covers entries of other types too. A type sent as the text "2" is not a
        // number, so that entry is skipped without an error.
        const Json& type = ToolsExt::at(requireObject(element, "tracks[]"), "track_type");
        // The engine may send the type as 2 or as 2.0.
        if (type.is_number() && type.get<double>() == kAudioTrackType)
            data.audioTrackList.push_back(AudioTrackInfo::fromMetaJson(element));
    }
    return data;
}

AudioTrackData AudioTrackData::copyWith(std::optional<std::int64_t> index) const {
    AudioTrackData copy = *this;
    if (index) copy.curIndex = index;
    return copy;
}

}  // namespace pelk
