/*
 * Chooses the key under which a user's choices are remembered, series before folder; the series
 * switch gates both.
 */
#include "pelk_video_paly/store/effects/user_select_options_key.h"

#include "pelk_video_paly/store/effects/video_user_inherit_cms.h"

namespace pelk {

std::optional<std::string> userSelectOptionsKey(const UserSelectKeySource& source) {
    if (!VideoUserInheritCMS::enableInheritInSeries()) return std::nullopt;
    // Without a selected tab the series id fills both halves: "s1" gives "s1_s1".
    if (source.seriesId) return *source.seriesId + "_" + source.selectedTabId.value_or(*source.seriesId);
    if (VideoUserInheritCMS::enableInheritInSameDir()) return source.parentFolderId;
    return std::nullopt;
}

}  // namespace pelk
