#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/json/json_fwd.h"

namespace pelk {

using toolkit::Json;

// One sprite sheet of preview thumbnails.
struct PreviewSpriteInfos {
    std::optional<std::string> url;
    std::optional<std::int64_t> frameCount;
    // The time of each frame, in frame order; a sheet cannot be used without them.
    std::vector<std::int64_t> times;

    static PreviewSpriteInfos fromJson(const Json& json);
    Json toJson() const;
    bool operator==(const PreviewSpriteInfos&) const = default;
};

// The sprite sheets the progress slider takes its preview thumbnails from.
struct SeekPreviewData {
    std::optional<std::int64_t> totalFrameCount;
    std::optional<std::int64_t> totalSpriteCount;
    std::optional<std::int64_t> frameWidth;
    std::optional<std::int64_t> frameHeight;
    std::optional<std::int64_t> spriteRow;
    std::optional<std::int64_t> spriteColumn;
    std::vector<PreviewSpriteInfos> previewSpriteInfos;

    static SeekPreviewData fromJson(const Json& json);
    Json toJson() const;
    bool operator==(const SeekPreviewData&) const = default;
};

}  // namespace pelk
