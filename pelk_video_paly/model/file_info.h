#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pelk_video_paly/model/extra.h"
#include "toolkit/json/json.h"

namespace pelk {

using toolkit::Json;

// The cloud drive's record of one file.
struct FileInfo {
    std::optional<std::string> fid;
    std::optional<std::string> fileName;
    std::optional<std::string> pdirFid;  // the parent folder's id
    std::optional<std::int64_t> category;
    std::optional<std::int64_t> fileType;
    std::optional<std::int64_t> size;
    std::optional<std::string> formatType;
    std::optional<std::int64_t> status;
    std::optional<std::string> tags;
    std::optional<std::int64_t> nameSpace;
    std::optional<std::string> thumbnail;
    std::optional<std::string> bigThumbnail;
    std::optional<std::string> previewUrl;
    std::optional<std::string> videoMaxResolution;  // a clarity id
    std::optional<std::int64_t> riskType;
    std::optional<std::int64_t> backupSign;
    std::optional<std::string> objCategory;
    std::optional<std::int64_t> duration;
    std::optional<std::string> fileSource;
    std::optional<bool> ban;
    std::optional<bool> backupSource;
    std::optional<std::int64_t> curVersionOrDefault;
    std::optional<std::int64_t> rawNameSpace;
    std::optional<bool> offlineSource;
    std::optional<bool> file;
    std::optional<std::int64_t> createdAt;
    std::optional<std::int64_t> updatedAt;
    std::int64_t lShotAt = 0;  // read leniently: any readable form, else 0
    std::optional<Extra> extra;
    std::optional<Extra> privateExtra;
    // Free-form, read leniently and kept as a map; never written back.
    Json fileStruct = Json::object();

    static FileInfo fromJson(const Json& json);
    Json toJson() const;
    bool operator==(const FileInfo&) const = default;
};

}  // namespace pelk
