#pragma once

#include <optional>
#include <vector>

#include "pelk_video_paly/biz/series/model/cloud_video_series_tab.h"
#include "pelk_video_paly/biz/series/model/cloud_video_tab_series_video.h"
#include "pelk_video_paly/biz/series/model/series_info.h"

namespace pelk {

// What the series panel shows. The tabs and entries are the data service's own objects,
// so that what it changes in place shows at the panel's next rebuild.
struct CloudVideoSeriesPageState {
    std::optional<SeriesInfo> series;
    SeriesVideoPtr playingVideo;
    std::vector<SeriesTabPtr> oneTabList;
    std::vector<SeriesTabPtr> twoTabList;
    std::vector<SeriesTabPtr> threeTabList;
    std::vector<SeriesVideoPtr> videoList;

    static CloudVideoSeriesPageState initialState() { return {}; }

    // A value not given, or given as none (a null entry), keeps the old one: no field
    // can be cleared this way, which is why "nothing playing" is marked with an entry
    // made from an empty record.
    struct Changes {
        std::optional<SeriesInfo> series;
        SeriesVideoPtr playingVideo;
        std::optional<std::vector<SeriesTabPtr>> oneTabList;
        std::optional<std::vector<SeriesTabPtr>> twoTabList;
        std::optional<std::vector<SeriesTabPtr>> threeTabList;
        std::optional<std::vector<SeriesVideoPtr>> videoList;
    };
    CloudVideoSeriesPageState copyWith(const Changes& c) const;

    SeriesTabPtr oneSelectTab() const;
    SeriesTabPtr twoSelectTab() const;
    SeriesTabPtr threeSelectTab() const;
    // The deepest selected tab; there is no local root tab here.
    SeriesTabPtr selectTab() const;

    bool operator==(const CloudVideoSeriesPageState&) const = default;
};

}  // namespace pelk
