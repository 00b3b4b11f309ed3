#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pelk_video_paly/model/json_number.h"
#include "pelk_video_paly/model/preview_play_info.h"
#include "pelk_video_paly/model/video_list.h"
#include "toolkit/json/json_fwd.h"

namespace pelk {

using toolkit::Json;

struct PreviewMetadata {
    std::optional<std::string> tGroup;

    static PreviewMetadata fromJson(const Json& json);
    Json toJson() const;
    bool operator==(const PreviewMetadata&) const = default;
};

// What a share page lets a guest play: one clarity only.
struct PreviewVideoData {
    std::optional<Number> duration;
    std::optional<std::string> previewUrl;
    std::optional<PreviewPlayInfo> playInfo;
    std::optional<bool> accessable;
    std::optional<std::string> right;
    std::optional<std::string> transStatus;
    // The reply's Set-Cookie text, set by the request after reading.
    std::optional<std::string> cookies;
    // The same, one Set-Cookie header a line, each with its attributes: what the stream gets.
    std::vector<std::string> setCookieLines;

    static PreviewVideoData fromJson(const Json& json);
    Json toJson() const;
    bool operator==(const PreviewVideoData&) const = default;
};

// The reply envelope of the share-preview play request.
struct ClarityPreviewData {
    // Any number here: unlike the other envelopes, this one does not hold them to integers.
    std::optional<Number> status;
    std::optional<std::int64_t> code;
    std::optional<std::string> message;
    std::optional<Number> timestamp;
    std::optional<PreviewVideoData> data;
    std::optional<PreviewMetadata> metadata;

    static ClarityPreviewData fromJson(const Json& json);
    Json toJson() const;
    bool operator==(const ClarityPreviewData&) const = default;

    // The preview as a clarity, so that the loader treats it like any other; nothing
    // without data or stream. Throws toolkit::TypeError when the data does not say
    // whether the stream may be played.
    std::optional<VideoList> getVideoList() const;
};

}  // namespace pelk
