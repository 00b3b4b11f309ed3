#pragma once

#include <vector>

#include "pelk_video_paly/apis/cloud_response.h"
#include "pelk_video_paly/biz/series/model/cloud_video_series_tab.h"
#include "pelk_video_paly/biz/series/model/series_info.h"

namespace pelk {

// The answer to the tab-list request: the series header and its tab tree. A failed
// answer has neither.
struct CloudVideoSeriesTabListResp : CloudResponse {
    CloudVideoSeriesTabListResp() {}  // NOLINT: user-provided, see RequestArgs
    explicit CloudVideoSeriesTabListResp(const CloudResponse& envelope);

    std::vector<SeriesTabPtr> tabs;
    SeriesInfo seriesInfo;
};

}  // namespace pelk
