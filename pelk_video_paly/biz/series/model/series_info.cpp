/*
 * Builds the series header from a server record, from an ordinary folder or for the root folder,
 * and writes it out as a record again. The source it carries is matched against the configured
 * backup sources, which decides how the list is ordered.
 */
#include "pelk_video_paly/biz/series/model/series_info.h"

#include <algorithm>

#include "pelk_video_paly/biz/series/model/series_cms.h"
#include "pelk_video_paly/utils/tools.h"
#include "toolkit/time/clock.h"

namespace pelk {

SeriesInfo SeriesInfo::fromJson(const toolkit::Json& json) {
    SeriesInfo info;
    info.seriesId = ToolsExt::getString(json, "series_id");
    info.seriesName = ToolsExt::getString(json, "series_name");
    info.source = ToolsExt::getString(json, "source");
    info.fileNum = ToolsExt::getInt(json, "file_num");
    info.playProgress = ToolsExt::getString(json, "play_progress");
    info.updateProgress = ToolsExt::getString(json, "update_progress");
    info.videoUpdatedAt = ToolsExt::getInt(json, "video_updated_at");
    info.seriesNameHl = ToolsExt::getJsonMap(json, "series_name_hl");
    info.dirFid = ToolsExt::getString(json, "dir_fid");
    // `title` and `count` are derived from the name and the file number, not read from their own
    // keys, so values that differ from these do not survive `toJson` followed by `fromJson`.
    info.title = info.seriesName;
    info.count = info.fileNum;
    info.seriesCoverUrl = ToolsExt::getString(json, "series_cover_url");
    return info;
}

SeriesInfo SeriesInfo::root() {
    SeriesInfo info;
    info.seriesName = "文件";
    // Two root headers made at different times compare unequal because of this stamp.
    info.videoUpdatedAt = toolkit::Clock::nowMs();
    return info;
}

// Id and source stay empty; a folder without a name or time gets "" and 0.
SeriesInfo SeriesInfo::fromFileInfo(const FileInfo& folder) {
    SeriesInfo info;
    info.seriesName = folder.fileName.value_or("");
    info.videoUpdatedAt = folder.updatedAt.value_or(0);
    return info;
}

toolkit::Json SeriesInfo::toJson() const {
    return {{"series_id", seriesId},
            {"series_name", seriesName},
            {"source", source},
            {"file_num", fileNum},
            {"play_progress", playProgress},
            {"update_progress", updateProgress},
            {"video_updated_at", videoUpdatedAt},
            {"series_name_hl", seriesNameHl},
            {"dir_fid", dirFid},
            {"title", title},
            {"count", count},
            {"series_cover_url", seriesCoverUrl}};
}

bool SeriesInfo::isBackupSrc() const {
    const auto sources = SeriesCMS::backupSrcList();
    return std::find(sources.begin(), sources.end(), source) != sources.end();
}

}  // namespace pelk
