/*
 * Turns one record of the folder listing into an episode entry, converting the duration from
 * seconds to milliseconds, so 90 becomes 90000, and keeping the record beside the named fields.
 */
#include "pelk_video_paly/biz/episode/cloud_episode_file_info.h"

#include "pelk_video_paly/utils/saturating.h"
#include "pelk_video_paly/utils/tools.h"

namespace pelk {

CloudEpisodeFileInfo CloudEpisodeFileInfo::fromJson(const toolkit::Json& json) {
    CloudEpisodeFileInfo info;
    info.fid = ToolsExt::getString(json, "fid");
    info.file_name = ToolsExt::getString(json, "file_name");
    // Zero counts as not filled in: a size of 0 with a total_size of 700 gives 700, while any
    // other size wins over the total.
    info.size = ToolsExt::getInt(json, "size");
    // Some listings only fill in the total size.
    if (info.size == 0) info.size = ToolsExt::getInt(json, "total_size");
    // The listing counts in seconds; the player everywhere in milliseconds.
    info.duration = saturatingMultiply(ToolsExt::getInt(json, "duration"), 1000);
    info.big_thumbnail = ToolsExt::getString(json, "big_thumbnail");
    info.created_at = ToolsExt::getInt(json, "created_at");
    info.updated_at = ToolsExt::getInt(json, "updated_at");
    info.task_updated_at = ToolsExt::getInt(json, "task_updated_at");
    info.filePath = ToolsExt::getString(json, "file_path");
    // Keeps what the named fields drop or convert, such as the duration in seconds.
    info.rawJson = Tools::parseJsonMap(json);
    return info;
}

std::string CloudEpisodeFileInfo::toString() const {
    return "CloudEpisodeFileInfo: fid: " + fid + " name: " + file_name + ", file_path: " + filePath;
}

}  // namespace pelk
