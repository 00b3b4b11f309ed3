#pragma once

#include <QRect>
#include <cstdint>
#include <optional>
#include <string>

#include "pelk_video_paly/model/seek_preview_data.h"

namespace pelk {

// One frame of a sprite sheet: the sheet's address and the frame's rectangle on it, in
// sheet pixels.
struct ServerThumbnailData {
    std::string url;
    QRect rect;

    bool operator==(const ServerThumbnailData&) const = default;
};

// The frame that stands for `timeMs`: the first frame whose time lies after it, counted
// across the sheets in order; none at 0 ms, at or past the last frame's time, or for a
// grid without columns.
std::optional<ServerThumbnailData> genServerThumbnailData(const std::optional<SeekPreviewData>& sprites,
                                                          std::int64_t timeMs);

}  // namespace pelk
