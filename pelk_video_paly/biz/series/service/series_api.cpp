/*
 * Sends the two requests behind a series list, one for the tab tree and one for a page of entries,
 * and wraps each answer in its response type. Both build their parameters from the arguments and
 * await the call inside a try block. A std::exception is logged with its text redacted and turns
 * into a null result, so callers test the pointer instead of catching.
 */
#include "pelk_video_paly/biz/series/service/series_api.h"

#include <QLoggingCategory>
#include <exception>

#include "pelk_video_paly/apis/cloud_api.h"
#include "toolkit/core/redact.h"

namespace pelk {
namespace {

Q_LOGGING_CATEGORY(lcSeries, "pelk.series")

std::string joined(const std::vector<std::string>& items) {
    // The comma depends on `out` being non-empty, not on the position: "a" and "b" give "a,b",
    // while an empty first item followed by "b" gives just "b".
    std::string out;
    for (const auto& item : items) out += (out.empty() ? "" : ",") + item;
    return out;
}

}  // namespace

toolkit::Task<std::shared_ptr<CloudVideoSeriesTabListResp>> requestSeriesTabList(
    std::string curFid, std::string seriesId, bool fetchVideoUpdateAt, std::optional<toolkit::Json> tab) {
    toolkit::Json body = {
        {"series_id", seriesId}, {"size", 10}, {"support_tab_level", 3}, {"cur_fid", curFid}};
    if (tab) {
        // The children come with the answer; sending the known ones back is useless.
        if (tab->is_object()) tab->erase("sub_tabs");
        body["tab"] = *tab;
    }
    if (fetchVideoUpdateAt) body["fetch_video_update_at"] = 1;
    // Declared outside the try block and filled only once the await has succeeded, so an empty
    // optional further down means that the request threw.
    std::optional<CloudResponse> response;
    try {
        CloudResponse received = co_await sendPOST(std::move(body));
        response = std::move(received);
    } catch (const std::exception& e) {
        qCWarning(lcSeries, "series tab list failed: %s", toolkit::redact(e.what()).c_str());
    }
    if (!response) co_return std::shared_ptr<CloudVideoSeriesTabListResp>();
    co_return std::make_shared<CloudVideoSeriesTabListResp>(*response);
}

toolkit::Task<std::shared_ptr<CloudVideoSeriesTabVideoListResp>> requestSeriesTabVideoList(
    SeriesPageQuery page) {
    std::vector<std::pair<std::string, std::string>> query = {
        {"_size", std::to_string(kSeriesPageSize)},
        {"series_id", page.seriesId},
        {"direction", page.direction},
        {"_sort", page.sortRule},
        {"cat", "video"},
        {"_fetch_total", "1"},
    };
    // Unset options are left out of the query altogether instead of being sent empty.
    if (page.curFid) query.emplace_back("cur_fid", *page.curFid);
    if (page.curValue) query.emplace_back("cur_value", *page.curValue);
    if (!page.fids.empty()) query.emplace_back("pdir_fids", joined(page.fids));
    if (page.minlShotAt) query.emplace_back("min_lshot_at", std::to_string(*page.minlShotAt));
    if (page.maxlShotAt) query.emplace_back("max_lshot_at", std::to_string(*page.maxlShotAt));
    std::optional<CloudResponse> response;
    try {
        CloudResponse received = co_await sendGET("/2/clouddrive/file/current/list", std::move(query));
        response = std::move(received);
    } catch (const std::exception& e) {
        qCWarning(lcSeries, "series page failed: %s", toolkit::redact(e.what()).c_str());
    }
    // Null stands for a request that threw; an answer that did arrive is wrapped without a look at
    // its content.
    if (!response) co_return std::shared_ptr<CloudVideoSeriesTabVideoListResp>();
    co_return std::make_shared<CloudVideoSeriesTabVideoListResp>(*response);
}

}  // namespace pelk
