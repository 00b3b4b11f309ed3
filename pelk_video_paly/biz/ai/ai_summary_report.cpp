#include "pelk_video_paly/biz/ai/ai_summary_report.h"

#include <optional>

#include "pelk_video_paly/apis/http_types.h"
#include "pelk_video_paly/biz/ai/video_ai_summary_page_actions.h"
#include "pelk_video_paly/stat/stat_service.h"
#include "pelk_video_paly/store/effects/video_manager.h"
#include "toolkit/net/connectivity.h"

namespace pelk {

void reportAISummaryStat(const Stat& stat, const toolkit::Json& extras) {
    toolkit::Json args = videoManager().statBizArgs();
    for (const auto& [key, value] : extras.items()) args[key] = value;
    videoStat().report(stat, args);
}

bool isCurrentVideo(const AppStore& store, const std::string& fid) {
    return store.state().video.fid == fid;
}

toolkit::Task<void> showAISummaryFailure(AppStore& store, std::string fid, std::exception_ptr failure,
                                         std::function<void(const AIServiceReply&)> onRefusal) {
    if (!isCurrentVideo(store, fid)) co_return;
    std::optional<HttpReply> refusal;
    try {
        std::rethrow_exception(failure);
    } catch (const HttpError& error) {
        refusal = error.reply;
    } catch (...) {
    }
    if (refusal) {
        onRefusal(AIServiceReply(refusal->data));
        co_return;
    }
    const auto connection = co_await toolkit::connectivity().checkConnectivity();
    if (!isCurrentVideo(store, fid)) co_return;
    store.dispatch(AISummaryUpdateAction{.pageStatus = AISummaryPageStatus::err,
                                         .pageErr = connection == toolkit::ConnectivityResult::none
                                                        ? AIPageErr::netErr()
                                                        : AIPageErr::defaultErr()});
}

}  // namespace pelk
