#include "pelk_video_paly/biz/series/model/cloud_video_series_tab.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "pelk_video_paly/utils/tools.h"

namespace pelk {
namespace {

constexpr const char* kSubTabs = "sub_tabs";

// The tab's own fields; the children are linked by the caller.
SeriesTabPtr readTab(const toolkit::Json& json) {
    auto tab = std::make_shared<CloudVideoSeriesTab>();
    tab->tabId = ToolsExt::getString(json, "tab_id");
    tab->fids = Tools::parseStringList(ToolsExt::at(json, "fids"));
    tab->selected = ToolsExt::getBool(json, "selected");
    tab->name = ToolsExt::getString(json, "name");
    // A level that is not a whole number tells nothing about the tab's depth.
    if (const auto& level = ToolsExt::at(json, "level"); level.is_number_integer()) {
        tab->level = level.get<std::int64_t>();
    }
    tab->hasSubTabs = ToolsExt::getBool(json, "has_sub_tabs");
    tab->minlShotAt = ToolsExt::getInt(json, "min_lshot_at");
    tab->maxlShotAt = ToolsExt::getInt(json, "max_lshot_at");
    tab->nameHL = ToolsExt::getJsonMap(json, "name_hl");
    if (json.is_object()) {
        // Copying the whole record would copy every subtree once more at each level.
        tab->json = toolkit::Json::object();
        for (const auto& [key, value] : json.items()) {
            if (key != kSubTabs) tab->json[key] = value;
        }
    } else {
        tab->json = json;
    }
    return tab;
}

}  // namespace

CloudVideoSeriesTab::~CloudVideoSeriesTab() {
    std::vector<SeriesTabPtr> pending = std::move(subTabs);
    while (!pending.empty()) {
        SeriesTabPtr tab = std::move(pending.back());
        pending.pop_back();
        // A tab someone else still holds keeps its subtree; this one is freed when its
        // last holder lets go, its children already taken over here.
        if (tab && tab.use_count() == 1) {
            for (auto& child : tab->subTabs) pending.push_back(std::move(child));
            tab->subTabs.clear();
        }
    }
}

SeriesTabPtr CloudVideoSeriesTab::fromJson(const toolkit::Json& json) {
    auto root = readTab(json);
    // Depth first with a work list rather than recursion: the nesting comes from the server.
    std::vector<std::pair<const toolkit::Json*, SeriesTabPtr>> pending{{&json, root}};
    while (!pending.empty()) {
        auto [record, tab] = std::move(pending.back());
        pending.pop_back();
        for (const auto& childRecord : ToolsExt::getList(*record, kSubTabs)) {
            auto child = readTab(childRecord);
            child->parentTab = tab;
            tab->subTabs.push_back(child);
            pending.emplace_back(&childRecord, std::move(child));
        }
    }
    return root;
}

std::string CloudVideoSeriesTab::uniqueKey() const {
    if (!tabId.empty()) return tabId + "-" + name;
    return (level ? std::to_string(*level) : std::string()) + ":" + name;
}

std::vector<std::shared_ptr<const CloudVideoSeriesTab>> CloudVideoSeriesTab::parentTabChain() const {
    // The tab itself is not necessarily owned by a shared pointer the chain could name:
    // an aliasing pointer that owns nothing stands for it.
    std::vector<std::shared_ptr<const CloudVideoSeriesTab>> chain{
        std::shared_ptr<const CloudVideoSeriesTab>(std::shared_ptr<const CloudVideoSeriesTab>(), this)};
    for (auto parent = parentTab.lock(); parent; parent = parent->parentTab.lock()) {
        // A cycle can only come from a tree built wrongly; it must not hang the window.
        if (std::find(chain.begin(), chain.end(), parent) != chain.end()) break;
        chain.push_back(parent);
    }
    return chain;
}

std::string CloudVideoSeriesTab::tabPath() const {
    const auto chain = parentTabChain();
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (it != chain.rbegin()) path += "/";
        path += (*it)->name;
    }
    return path;
}

}  // namespace pelk
