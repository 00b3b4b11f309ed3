/*
 * Prepares episode data for the widgets: a line of duration and size, and the announced next file
 * as an optional episode.
 */
#include "pelk_video_paly/biz/episode/widgets/episode_detail_text.h"

#include "pelk_video_paly/utils/common_util.h"

namespace pelk {

QString episodeDetailText(const CloudEpisodeFileInfo& episode) {
    return QString::fromStdString(CommonUtil::formatMs(episode.duration) + "    " +
                                  CommonUtil::formatFileSize(episode.size));
}

std::optional<CloudEpisodeFileInfo> nextEpisodeOf(const std::optional<toolkit::Json>& announced) {
    // Anything but a JSON object, an explicit null included, counts as no next episode.
    if (!announced || !announced->is_object()) return std::nullopt;
    return CloudEpisodeFileInfo::fromJson(*announced);
}

}  // namespace pelk
