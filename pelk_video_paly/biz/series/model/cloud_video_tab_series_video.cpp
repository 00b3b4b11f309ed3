#include "pelk_video_paly/biz/series/model/cloud_video_tab_series_video.h"

#include "pelk_video_paly/biz/episode/cloud_episode_file_info.h"
#include "pelk_video_paly/utils/tools.h"

namespace pelk {

std::string CloudVideoTabSeriesVideo::fid() const {
    return ToolsExt::getString(rawJson, "fid");
}

std::string CloudVideoTabSeriesVideo::fileName() const {
    return ToolsExt::getString(rawJson, "file_name");
}

std::int64_t CloudVideoTabSeriesVideo::lShotAt() const {
    return ToolsExt::getInt(rawJson, "l_shot_at");
}

SeriesVideoPtr toSeriesVideo(const CloudEpisodeFileInfo& entry) {
    return std::make_shared<CloudVideoTabSeriesVideo>(entry.rawJson);
}

}  // namespace pelk
