/*
 * Reads a video's fields out of its JSON record at each call, so nothing here can go stale when
 * the record changes. The play position is the one value written back, into the same record the
 * getters read. The watched share and the orientation are computed from those getters.
 */
#include "pelk_video_paly/biz/series/model/cloud_video_tab_series_video.h"

#include <algorithm>

#include "pelk_video_paly/biz/episode/cloud_episode_file_info.h"
#include "pelk_video_paly/utils/tools.h"

namespace pelk {
namespace {
constexpr const char* kLastPlayInfo = "last_play_info";
}  // namespace

std::string CloudVideoTabSeriesVideo::fid() const {
    return ToolsExt::getString(rawJson, "fid");
}

std::string CloudVideoTabSeriesVideo::fileName() const {
    return ToolsExt::getString(rawJson, "file_name");
}

std::string CloudVideoTabSeriesVideo::hlName() const {
    return ToolsExt::getString(rawJson, "file_name_hl");
}

std::int64_t CloudVideoTabSeriesVideo::lShotAt() const {
    return ToolsExt::getInt(rawJson, "l_shot_at");
}

std::int64_t CloudVideoTabSeriesVideo::duration() const {
    return ToolsExt::getInt(rawJson, "duration");
}

toolkit::Json CloudVideoTabSeriesVideo::lastPlayInfo() const {
    return ToolsExt::getJsonMap(rawJson, kLastPlayInfo);
}

std::int64_t CloudVideoTabSeriesVideo::lastPlayPos() const {
    return ToolsExt::getInt(lastPlayInfo(), "time");
}

// The upper bound is applied before the lower one, so a duration of 0 stores 0 for any position;
// with a duration of 100, 130 becomes 100 and -5 becomes 0.
void CloudVideoTabSeriesVideo::setLastPlayPos(std::int64_t position) {
    const std::int64_t clamped = std::max<std::int64_t>(0, std::min(position, duration()));
    if (!rawJson.is_object()) rawJson = toolkit::Json::object();
    // A reference into the record, since `lastPlayInfo` returns a value and a write to that would
    // be lost.
    auto& info = rawJson[kLastPlayInfo];
    if (!info.is_object()) info = toolkit::Json::object();
    info["time"] = clamped;
}

std::string CloudVideoTabSeriesVideo::fileSource() const {
    return ToolsExt::getString(rawJson, "file_source");
}

std::string CloudVideoTabSeriesVideo::formatType() const {
    return ToolsExt::getString(rawJson, "format_type");
}

toolkit::Json CloudVideoTabSeriesVideo::fileStruct() const {
    return ToolsExt::getJsonMap(rawJson, "file_struct");
}

std::int64_t CloudVideoTabSeriesVideo::videoWidth() const {
    return ToolsExt::getInt(rawJson, "video_width");
}

std::int64_t CloudVideoTabSeriesVideo::videoHeight() const {
    return ToolsExt::getInt(rawJson, "video_height");
}

std::int64_t CloudVideoTabSeriesVideo::videoRotate() const {
    return ToolsExt::getInt(rawJson, "video_rotate");
}

std::string CloudVideoTabSeriesVideo::videoMaxResolution() const {
    return ToolsExt::getString(rawJson, "video_max_resolution");
}

std::string CloudVideoTabSeriesVideo::preview_url() const {
    return ToolsExt::getString(rawJson, "preview_url");
}

// A fraction rather than a percentage: 30 of 120 gives 0.25. It can exceed 1 when the received
// record holds such a time, as only `setLastPlayPos` clamps.
double CloudVideoTabSeriesVideo::playPercent() const {
    const std::int64_t total = duration();
    if (total == 0) return 0;
    return static_cast<double>(lastPlayPos()) / static_cast<double>(total);
}

// A quarter turn swaps the sides: 1920x1080 rotated by 90 is shown 1080 wide and 1920 tall, hence
// vertical. Equal sides count as not vertical.
bool CloudVideoTabSeriesVideo::isVerticalVideo() const {
    const std::int64_t rotate = videoRotate();
    if (rotate == 90 || rotate == 270) return videoHeight() < videoWidth();
    return videoWidth() < videoHeight();
}

SeriesVideoPtr toSeriesVideo(const CloudEpisodeFileInfo& entry) {
    return std::make_shared<CloudVideoTabSeriesVideo>(entry.rawJson);
}

}  // namespace pelk
