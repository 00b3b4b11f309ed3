#pragma once

#include <cstdint>
#include <vector>

#include "pelk_video_paly/apis/cloud_response.h"
#include "pelk_video_paly/biz/series/model/cloud_video_tab_series_video.h"

namespace pelk {

// The answer to a page request: the page's entries and, beside them, the entry the
// page was asked around when the server sends it. A failed answer has no entries.
struct CloudVideoSeriesTabVideoListResp : CloudResponse {
    CloudVideoSeriesTabVideoListResp() {}  // NOLINT: user-provided, see RequestArgs
    explicit CloudVideoSeriesTabVideoListResp(const CloudResponse& envelope);

    SeriesVideoPtr cur;
    std::vector<SeriesVideoPtr> list;
    std::int64_t total = 0;
};

}  // namespace pelk
