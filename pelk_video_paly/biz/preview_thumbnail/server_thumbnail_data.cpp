/*
 * Maps a playback time to a cell of a sprite grid by walking the frame times of the sheets in
 * order.
 */
#include "pelk_video_paly/biz/preview_thumbnail/server_thumbnail_data.h"

#include <algorithm>

namespace pelk {

std::optional<ServerThumbnailData> genServerThumbnailData(const std::optional<SeekPreviewData>& sprites,
                                                          std::int64_t timeMs) {
    if (!sprites || timeMs <= 0 || sprites->previewSpriteInfos.empty()) return std::nullopt;
    const std::int64_t columns = sprites->spriteColumn.value_or(0);
    if (columns <= 0) return std::nullopt;
    const std::int64_t frameWidth = sprites->frameWidth.value_or(0);
    const std::int64_t frameHeight = sprites->frameHeight.value_or(0);
    // Kept across sheets, so a time between one sheet's last frame and the next sheet's first
    // picks that first frame.
    std::int64_t prev = 0;
    for (const auto& sheet : sprites->previewSpriteInfos) {
        for (const std::int64_t x : sheet.times) {
            // Goes on until prev <= timeMs < x. With times 1000, 2000, 3000 and timeMs 2500, the
            // third frame matches.
            if (prev > timeMs || timeMs >= x) {
                prev = x;
                continue;
            }
            // The index counts within this sheet, row by row. For k = 2 in 2 columns of 160 by 90
            // frames, column is 0 and row is 1, so the rectangle starts at (0, 90).
            const auto k = std::find(sheet.times.begin(), sheet.times.end(), x) - sheet.times.begin();
            const std::int64_t column = k % columns;
            const std::int64_t row = k / columns;
            const QRect rect(static_cast<int>(column * frameWidth), static_cast<int>(row * frameHeight),
                             static_cast<int>(frameWidth), static_cast<int>(frameHeight));
            return ServerThumbnailData{sheet.url.value_or(""), rect};
        }
    }
    return std::nullopt;
}

}  // namespace pelk
