#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pelk_video_paly/model/file_info.h"
#include "toolkit/json/json.h"

namespace pelk {

using toolkit::Json;

// The reply envelope of the file-information request.
struct FileInfoResult {
    std::optional<std::int64_t> status;
    std::optional<std::int64_t> code;  // 0 means success
    std::optional<std::string> message;
    std::optional<std::int64_t> timestamp;
    std::optional<FileInfo> data;

    static FileInfoResult fromJson(const Json& json);
    Json toJson() const;
    bool operator==(const FileInfoResult&) const = default;
};

}  // namespace pelk
