#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pelk_video_paly/biz/series/model/cloud_video_tab_series_video.h"
#include "toolkit/async/value_notifier.h"
#include "toolkit/json/json.h"

namespace pelk {

struct CloudVideoSeriesTab;
using SeriesTabPtr = std::shared_ptr<CloudVideoSeriesTab>;

// One tab of a series tree of up to three levels. The data service, its cache and the
// panel store share the same tab objects and change them in place (selection, loading,
// loaded entries and children). The tree exists once: a tab holds its children by
// pointer and its own record without them.
struct CloudVideoSeriesTab {
    CloudVideoSeriesTab() = default;
    CloudVideoSeriesTab(const CloudVideoSeriesTab&) = default;
    CloudVideoSeriesTab(CloudVideoSeriesTab&&) = default;
    CloudVideoSeriesTab& operator=(const CloudVideoSeriesTab&) = default;
    CloudVideoSeriesTab& operator=(CloudVideoSeriesTab&&) = default;
    // Frees the subtrees held only here one tab at a time, so that a deep tree from the
    // server cannot exhaust the stack through nested destructors.
    ~CloudVideoSeriesTab();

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
    // The record the tab was read from, without "sub_tabs" (the children are `subTabs`);
    // sent back when its children are requested.
    toolkit::Json json;
    bool isLoading = false;  // a request for the children is running
    // What the tab's row shows of a running request for the children.
    toolkit::ValueNotifier<bool> isLoadingValue{false};

    // Reads the tab and, however deep, its children.
    static SeriesTabPtr fromJson(const toolkit::Json& json);

    // Tells tabs apart across levels: "<tabId>-<name>", or "<level>:<name>" for a tab
    // without an id.
    std::string uniqueKey() const;
    // The tab itself, then its parent and grandparent, as far as they exist.
    std::vector<std::shared_ptr<const CloudVideoSeriesTab>> parentTabChain() const;
    // The names from the level-1 ancestor down to this tab, joined with "/".
    std::string tabPath() const;
};

}  // namespace pelk
