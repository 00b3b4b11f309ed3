/*
 * Builds the subtitle list from either a cloud folder listing or the engine metadata, keeping the
 * order of the input. Both readers check the outer shape here and leave the fields of each entry
 * to SubtitleInfo.
 */
#include "pelk_video_paly/model/subtitle_data/subtitle_data.h"

#include "pelk_video_paly/model/json_field.h"
#include "pelk_video_paly/utils/tools.h"

namespace pelk {

namespace {
constexpr double kSubtitleTrackType = 3;
}

SubtitleData SubtitleData::fromSeverJson(const toolkit::Json& json) {
    json_field::requireObject(json, "subtitle list");
    SubtitleData data;
    const toolkit::Json* page = json_field::objectAt(json, "data");
    if (!page) return data;
    const toolkit::Json* list = json_field::arrayAt(*page, "list");
    // A missing page has already returned an empty list above; a page without its list is an
    // error, so the caller can tell it from a folder without subtitles.
    if (!list) json_field::throwMissing("list", "array");
    for (const auto& entry : *list) data.subtitleList.push_back(SubtitleInfo::fromServerJson(entry));
    return data;
}

SubtitleData SubtitleData::fromMetaJson(const toolkit::Json& json) {
    json_field::requireObject(json, "metadata");
    SubtitleData data;
    const toolkit::Json* tracks = json_field::arrayAt(json, "tracks");
    if (!tracks) return data;
    for (const auto& track : *tracks) {
        // The number check has to come before get<double>(), so that a type of another kind skips
        // the track and is not converted.
        const toolkit::Json& type = ToolsExt::at(json_field::requireObject(track, "tracks[]"), "track_type");
        // The engine may send the type as 3 or as 3.0.
        if (type.is_number() && type.get<double>() == kSubtitleTrackType)
            data.subtitleList.push_back(SubtitleInfo::fromMetaJson(track));
    }
    return data;
}

}  // namespace pelk
