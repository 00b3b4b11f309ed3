#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "pelk_video_paly/model/json_number.h"
#include "pelk_video_paly/model/reply_envelope.h"
#include "pelk_video_paly/model/seek_preview_data.h"
#include "pelk_video_paly/model/video_info.h"
#include "pelk_video_paly/model/video_list.h"
#include "toolkit/json/json_fwd.h"

namespace pelk {

using toolkit::Json;

// The header collection of a reply: lower-case names, each with all its values in order.
using ReplyHeaders = std::map<std::string, std::vector<std::string>>;

// Read leniently: a play must not fail over the poll hint.
struct V2PlayMetaData {
    std::int64_t tqGap = 0;  // seconds between asks while the video is being transcoded

    static V2PlayMetaData fromJson(const Json& json);
    bool operator==(const V2PlayMetaData&) const = default;
};

// Read leniently: a missing position just starts the video from the beginning.
struct VideoLastPlayInfo {
    std::int64_t time = 0;  // seconds

    static VideoLastPlayInfo fromJson(const Json& json);
    Json toJson() const;
    bool operator==(const VideoLastPlayInfo&) const = default;
};

// The play information of one file.
struct V2PlayData {
    std::optional<std::string> defaultResolution;  // the clarity id the service proposes
    std::optional<std::string> originDefaultResolution;
    std::optional<std::vector<VideoList>> videoList;
    std::optional<std::string> fileName;
    std::optional<Number> nameSpace;
    std::optional<Number> size;
    std::optional<std::string> thumbnail;
    std::optional<std::string> objKey;
    std::optional<Meta> meta;
    VideoLastPlayInfo lastPlayInfo;
    // Absent when the service sends no sheets: the slider then shows no thumbnails.
    std::optional<SeekPreviewData> seekPreviewData;
    // The reply's Set-Cookie text, set by the request after reading.
    std::optional<std::string> cookies;
    // The same, one Set-Cookie header a line, each with its attributes: what the stream gets.
    std::vector<std::string> setCookieLines;

    static V2PlayData fromJson(const Json& json);
    Json toJson() const;
    bool operator==(const V2PlayData&) const = default;
};

// The reply envelope of the play-information request.
struct ClarityData : ReplyEnvelope {
    std::optional<V2PlayData> data;
    V2PlayMetaData metaData;
    // Set by the request after reading; never written back.
    std::optional<ReplyHeaders> respHeader;

    static ClarityData fromJson(const Json& json);
    Json toJson() const;
    bool operator==(const ClarityData&) const = default;
};

}  // namespace pelk
