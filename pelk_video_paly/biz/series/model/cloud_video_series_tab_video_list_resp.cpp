/*
 * Copies the envelope, then wraps the records of `data` in shared entries; values that are not
 * objects are skipped, so `cur` can stay null while `list` holds no null entry.
 */
#include "pelk_video_paly/biz/series/model/cloud_video_series_tab_video_list_resp.h"

#include <memory>

#include "pelk_video_paly/utils/tools.h"

namespace pelk {

CloudVideoSeriesTabVideoListResp::CloudVideoSeriesTabVideoListResp(const CloudResponse& envelope)
    : CloudResponse(envelope) {
    if (isFail()) return;
    if (const auto& current = ToolsExt::at(data, "cur"); current.is_object())
        cur = std::make_shared<CloudVideoTabSeriesVideo>(current);
    for (const auto& entry : ToolsExt::getList(data, "list")) {
        if (entry.is_object()) list.push_back(std::make_shared<CloudVideoTabSeriesVideo>(entry));
    }
    total = metadata.total;
}

}  // namespace pelk
