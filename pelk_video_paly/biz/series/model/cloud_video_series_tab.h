#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pelk_video_paly/biz/series/model/cloud_video_tab_series_video.h"
#include "toolkit/json/json.h"

namespace pelk {

struct CloudVideoSeriesTab;
using SeriesTabPtr = std::shared_ptr<CloudVideoSeriesTab>;

// One tab of a series tree of up to three levels. The data service, its cache and the
// panel store share the same tab objects and change them in place (selection, loading,
// loaded entries and children).
struct CloudVideoSeriesTab {
    std::string tabId;
    std::vector<std::string> fids;  // folders whose videos the tab lists
    bool selected = false;          // on the selected path
    std::string name;
    std::optional<std::int64_t> level;
    std::vector<SeriesTabPtr> subTabs;   // may be loaded later
    std::vector<SeriesVideoPtr> videos;  // loaded so far, in list order
    bool hasSubTabs = false;             // children exist on the server, loaded or not
    std::optional<std::int64_t> minlShotAt;
    std::optional<std::int64_t> maxlShotAt;
    std::optional<toolkit::Json> nameHL;
    // Weak: the parent owns its children, and a strong link back would keep every
    // tree alive for ever.
    std::weak_ptr<CloudVideoSeriesTab> parentTab;
    // The record the tab was read from, sent back when its children are requested.
    toolkit::Json json;
    bool isLoading = false;  // a request for the children is running

    static SeriesTabPtr fromJson(const toolkit::Json& json);
};

}  // namespace pelk
