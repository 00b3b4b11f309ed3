#include "pelk_video_paly/biz/series/model/cloud_video_series_tab.h"

#include "pelk_video_paly/utils/tools.h"

namespace pelk {

SeriesTabPtr CloudVideoSeriesTab::fromJson(const toolkit::Json& json) {
    auto tab = std::make_shared<CloudVideoSeriesTab>();
    tab->tabId = ToolsExt::getString(json, "tab_id");
    tab->fids = Tools::parseStringList(ToolsExt::at(json, "fids"));
    tab->selected = ToolsExt::getBool(json, "selected");
    tab->name = ToolsExt::getString(json, "name");
    // A level that is not a whole number tells nothing about the tab's depth.
    if (const auto& level = ToolsExt::at(json, "level"); level.is_number_integer()) {
        tab->level = level.get<std::int64_t>();
    }
    for (const auto& child : ToolsExt::getList(json, "sub_tabs")) {
        auto sub = fromJson(child);
        sub->parentTab = tab;
        tab->subTabs.push_back(std::move(sub));
    }
    tab->hasSubTabs = ToolsExt::getBool(json, "has_sub_tabs");
    tab->minlShotAt = ToolsExt::getInt(json, "min_lshot_at");
    tab->maxlShotAt = ToolsExt::getInt(json, "max_lshot_at");
    tab->nameHL = ToolsExt::getJsonMap(json, "name_hl");
    tab->json = json;
    return tab;
}

}  // namespace pelk
