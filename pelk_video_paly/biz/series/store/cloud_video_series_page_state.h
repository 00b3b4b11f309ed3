#pragma once

#include <optional>
#include <vector>

#include "pelk_video_paly/biz/series/model/cloud_video_series_tab.h"
#include "pelk_video_paly/biz/series/model/cloud_video_tab_series_video.h"
#include "pelk_video_paly/biz/series/model/series_info.h"
#include "toolkit/core/shared_vector.h"

namespace pelk {

// What the series panel shows. The tabs and entries are the data service's own objects,
// so that what it changes in place shows at the panel's next rebuild.
struct CloudVideoSeriesPageState {
    std::optional<SeriesInfo> series;
    SeriesVideoPtr playingVideo;
    std::vector<SeriesTabPtr> oneTabList;
    std::vector<SeriesTabPtr> twoTabList;
    std::vector<SeriesTabPtr> threeTabList;
    // Shared between copies: every dispatch and notification copies the state, and a
    // series holds thousands of videos.
    toolkit::SharedVector<SeriesVideoPtr> videoList;

    static CloudVideoSeriesPageState initialState() { return {}; }

    SeriesTabPtr oneSelectTab() const;
    SeriesTabPtr twoSelectTab() const;
    SeriesTabPtr threeSelectTab() const;
    // The deepest selected tab; there is no local root tab here.
    SeriesTabPtr selectTab() const;

    bool operator==(const CloudVideoSeriesPageState&) const = default;
};

}  // namespace pelk
