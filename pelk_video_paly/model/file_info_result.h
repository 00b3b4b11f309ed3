/*
 * Holds the file-information reply: the shared envelope plus one optional file record.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pelk_video_paly/model/file_info.h"
#include "pelk_video_paly/model/reply_envelope.h"
#include "toolkit/json/json.h"

namespace pelk {

using toolkit::Json;

// The reply envelope of the file-information request.
struct FileInfoResult : ReplyEnvelope {
    // Empty when "data" is absent or null; any other non-object fails the read.
    std::optional<FileInfo> data;

    static FileInfoResult fromJson(const Json& json);
    Json toJson() const;
    bool operator==(const FileInfoResult&) const = default;
};

}  // namespace pelk
