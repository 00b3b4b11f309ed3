/*
 * Helpers shared by the summary actions for statistics, for noticing a switch of video and for
 * choosing the error of an unanswered call.
 */
#include "pelk_video_paly/biz/ai/ai_summary_report.h"

#include "pelk_video_paly/stat/stat_service.h"
#include "pelk_video_paly/store/effects/video_manager.h"
#include "toolkit/net/connectivity.h"

namespace pelk {

void reportAISummaryStat(const Stat& stat, const toolkit::Json& extras) {
    toolkit::Json args = videoManager().statBizArgs();
    // Written last, so an extra replaces the video's own argument of the same key.
    for (const auto& [key, value] : extras.items()) args[key] = value;
    videoStat().report(stat, args);
}

bool isCurrentVideo(const AppStore& store, const std::string& fid) {
    return store.state().video.fid == fid;
}

toolkit::Task<AIPageErr> unansweredCallErr() {
    const auto connection = co_await toolkit::connectivity().checkConnectivity();
    AIPageErr err =
        connection == toolkit::ConnectivityResult::none ? AIPageErr::netErr() : AIPageErr::defaultErr();
    co_return err;
}

}  // namespace pelk
