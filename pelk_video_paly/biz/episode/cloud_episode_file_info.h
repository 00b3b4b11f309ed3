#pragma once

#include <cstdint>
#include <string>

#include "toolkit/json/json.h"

namespace pelk {

// One file of the playing video's folder, as the folder listing returns it.
struct CloudEpisodeFileInfo {
    std::string fid;
    std::string file_name;
    std::int64_t size = 0;      // bytes
    std::int64_t duration = 0;  // ms
    std::string big_thumbnail;
    std::int64_t created_at = 0;
    std::int64_t updated_at = 0;
    std::int64_t task_updated_at = 0;
    std::string filePath;
    // The record as received, so that the entry can be shown in the series list too.
    toolkit::Json rawJson = toolkit::Json::object();

    static CloudEpisodeFileInfo fromJson(const toolkit::Json& json);

    std::string toString() const;

    // The listing may return the same file with other details; it is still the same entry.
    bool operator==(const CloudEpisodeFileInfo& other) const { return fid == other.fid; }
};

}  // namespace pelk
