#pragma once

#include "pelk_video_paly/model/subtitle_data/subtitle_info.h"
#include "toolkit/json/json.h"

namespace pelk {

// The subtitle tracks one source gave, in its order.
struct SubtitleData {
    SubtitleList subtitleList;

    // A page of a folder's subtitle files. No "data" is an empty page; a "data"
    // without a "list", or an entry of the wrong kind, throws toolkit::TypeError.
    static SubtitleData fromSeverJson(const toolkit::Json& json);
    // The subtitle tracks of the engine metadata; audio and video tracks are skipped.
    // A "tracks" that is not a list, or a track that is not a map, throws
    // toolkit::TypeError.
    static SubtitleData fromMetaJson(const toolkit::Json& json);
};

}  // namespace pelk
