#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pelk_video_paly/biz/series/model/cloud_video_series_tab_list_resp.h"
#include "pelk_video_paly/biz/series/model/cloud_video_series_tab_video_list_resp.h"
#include "toolkit/async/task.h"

namespace pelk {

// Entries per page of a series list.
inline constexpr int kSeriesPageSize = 25;

// The series header and its tab tree around the current video; with `tab`, that tab's
// children. Null when the server gave no answer at all; never throws.
[[nodiscard]] toolkit::Task<std::shared_ptr<CloudVideoSeriesTabListResp>> requestSeriesTabList(
    std::string curFid, std::string seriesId, bool fetchVideoUpdateAt = false,
    std::optional<toolkit::Json> tab = std::nullopt);

// What one page request asks for. The shooting-time bounds are given for a backup
// source only; the cursor is the entry the page follows or precedes.
struct SeriesPageQuery {
    SeriesPageQuery() {}    // NOLINT: user-provided, see RequestArgs
    std::string direction;  // "after" or "before"
    std::optional<std::int64_t> maxlShotAt;
    std::optional<std::int64_t> minlShotAt;
    std::vector<std::string> fids;
    std::string seriesId;
    std::string sortRule;
    std::optional<std::string> curFid;
    std::optional<std::string> curValue;
};

// One page of a series list. Null when the server gave no answer at all; never throws.
[[nodiscard]] toolkit::Task<std::shared_ptr<CloudVideoSeriesTabVideoListResp>> requestSeriesTabVideoList(
    SeriesPageQuery query);

}  // namespace pelk
