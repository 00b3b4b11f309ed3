#pragma once

#include <optional>
#include <string>

#include "pelk_video_paly/model/video_info.h"

namespace pelk {

// One clarity of a file, as the resolution menu and the loader see it.
struct VideoList {
    std::optional<std::string> resolution;  // clarity id
    std::optional<VideoInfo> videoInfo;     // absent when the clarity has no stream
    // "free_limit" sends the play through the free-limit request.
    std::optional<std::string> right;
    std::optional<std::string> memberRight;
    // "success" and "raw" are ready, "transcoding" is not yet; anything else failed.
    std::optional<std::string> transStatus;
    std::optional<bool> accessable;
    std::optional<std::string> supportsFormat;

    static VideoList fromJson(const Json& json);
    Json toJson() const;
    bool operator==(const VideoList&) const = default;
};

}  // namespace pelk
