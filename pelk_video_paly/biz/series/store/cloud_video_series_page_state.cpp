/*
 * Finds the selected tab at each of the three levels and, from these, the deepest one. Null tabs
 * are skipped, a list with nothing selected gives null, and the first of several selected tabs
 * wins.
 */
#include "pelk_video_paly/biz/series/store/cloud_video_series_page_state.h"

#include <algorithm>

namespace pelk {
namespace {
SeriesTabPtr firstSelected(const std::vector<SeriesTabPtr>& tabs) {
    const auto it =
        std::find_if(tabs.begin(), tabs.end(), [](const SeriesTabPtr& t) { return t && t->selected; });
    return it == tabs.end() ? nullptr : *it;
}
}  // namespace

SeriesTabPtr CloudVideoSeriesPageState::oneSelectTab() const {
    return firstSelected(oneTabList);
}
SeriesTabPtr CloudVideoSeriesPageState::twoSelectTab() const {
    return firstSelected(twoTabList);
}
SeriesTabPtr CloudVideoSeriesPageState::threeSelectTab() const {
    return firstSelected(threeTabList);
}

SeriesTabPtr CloudVideoSeriesPageState::selectTab() const {
    // With selections at levels one and two only, the level-two tab is returned.
    if (auto tab = threeSelectTab()) return tab;
    if (auto tab = twoSelectTab()) return tab;
    return oneSelectTab();
}

}  // namespace pelk
