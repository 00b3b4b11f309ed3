#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pelk_video_paly/model/subtitle_data/subtitle_data.h"
#include "toolkit/async/task.h"

namespace pelk {

// Subtitle files the folder listing pages hold.
inline constexpr std::int64_t kSubtitlePageSize = 10;

// One page (counted from 1) of the subtitle files of a cloud folder, by name. Fails
// with HttpError when the request fails and toolkit::TypeError when the page cannot
// be read.
[[nodiscard]] toolkit::Task<SubtitleData> getSubtitleListInfo(std::string folderId, std::int64_t page);

// getSubtitleListInfo with its monitoring record. A failed request gives no page;
// a page that cannot be read still fails.
[[nodiscard]] toolkit::Task<std::optional<SubtitleData>> subtitleListInfo(std::string folderId,
                                                                          std::int64_t page);

}  // namespace pelk
