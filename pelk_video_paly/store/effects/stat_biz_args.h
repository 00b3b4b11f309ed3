#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pelk_video_paly/model/file_info.h"
#include "toolkit/json/json.h"

namespace pelk {

// What the common statistics arguments of the window describe.
struct StatBizInputs {
    // Present when the series data of the current video is loaded.
    std::optional<std::string> seriesId;
    std::string seriesName;
    std::optional<FileInfo> fileInfo;
    bool isPrepared = false;
    std::int64_t durationInSeconds = 0;
};

// "is_collection", "collection_title", "file_id", "file_type", "title", "format",
// "file_source", "file_struct", "duration", in that order.
toolkit::Json statBizArgs(const StatBizInputs& inputs);

// A value as the statistics print it: maps as "{k: v, …}", lists as "[a, …]",
// texts without quotes.
std::string statText(const toolkit::Json& value);

}  // namespace pelk
