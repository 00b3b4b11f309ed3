#pragma once

#include <optional>
#include <string>

#include "pelk_video_paly/model/json_number.h"
#include "pelk_video_paly/model/video_info.h"
#include "toolkit/json/json_fwd.h"

namespace pelk {

using toolkit::Json;

// The one stream of a share preview: a stream description like VideoInfo's, with the
// file's format and without the HLS kind.
struct PreviewPlayInfo : Meta {
    std::optional<Audio> audio;
    std::optional<Number> updateTime;
    std::optional<std::string> fileFormat;
    std::optional<std::string> url;
    std::optional<std::string> resolution;  // clarity id
    std::optional<bool> finish;
    std::optional<bool> success;

    static PreviewPlayInfo fromJson(const Json& json);
    Json toJson() const;
    bool operator==(const PreviewPlayInfo&) const = default;
};

}  // namespace pelk
