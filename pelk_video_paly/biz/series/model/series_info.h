#pragma once

#include <cstdint>
#include <string>

#include "pelk_video_paly/model/file_info.h"
#include "toolkit/json/json.h"

namespace pelk {

// The header of a series: what the panel shows above the list.
struct SeriesInfo {
    std::string seriesId;
    std::string seriesName;
    std::string source;  // decides between a normal and a backup source
    std::int64_t fileNum = 0;
    std::string playProgress;
    std::string updateProgress;
    std::int64_t videoUpdatedAt = 0;  // epoch ms
    toolkit::Json seriesNameHl = toolkit::Json::object();
    std::string dirFid;
    std::string title;
    std::int64_t count = 0;
    std::string seriesCoverUrl;

    static SeriesInfo fromJson(const toolkit::Json& json);
    // The drive's root folder as the header of a folder list: "文件", updated now.
    static SeriesInfo root();
    // An ordinary folder as the header of its list.
    static SeriesInfo fromFileInfo(const FileInfo& folder);
    toolkit::Json toJson() const;

    // A backup of the user's devices or chats rather than a series of named episodes.
    bool isBackupSrc() const;

    bool operator==(const SeriesInfo&) const = default;
};

}  // namespace pelk
