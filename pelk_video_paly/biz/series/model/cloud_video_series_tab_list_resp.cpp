/*
 * Copies the answered envelope into the base part, then reads the tab trees and the series header
 * from `data`, unless the envelope reports a failure.
 */
#include "pelk_video_paly/biz/series/model/cloud_video_series_tab_list_resp.h"

#include "pelk_video_paly/utils/tools.h"

namespace pelk {

CloudVideoSeriesTabListResp::CloudVideoSeriesTabListResp(const CloudResponse& envelope)
    : CloudResponse(envelope) {
    if (isFail()) return;
    for (const auto& tab : ToolsExt::getList(data, "tabs"))
        tabs.push_back(CloudVideoSeriesTab::fromJson(tab));
    seriesInfo = SeriesInfo::fromJson(ToolsExt::getJsonMap(data, "series_info"));
}

}  // namespace pelk
