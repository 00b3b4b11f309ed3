#include "pelk_video_paly/store/effects/clarity_switch.h"

#include "pelk_video_paly/bridge/bridge4app.h"
#include "pelk_video_paly/config/config.h"
#include "pelk_video_paly/report/video_report.h"
#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/store/effects/video_user_inherit_manager.h"
#include "pelk_video_paly/store/video_actions.h"

namespace pelk {

toolkit::Task<void> handleToggleDataSource(PlaybackHost& host, KestelEngine& engine, int index,
                                           std::string url, std::optional<std::string> clarity,
                                           std::optional<KestelOptions> headers,
                                           std::optional<std::string> supportsFormat) {
    if (auto key = host.userSelectOptionsKey()) {
        toolkit::detach(
            VideoUserInheritManager::instance().saveUserSelectOptions(*key, std::nullopt, clarity));
    }
    host.handleRemoveSubtitle();

    const VideoState before = store().state().video;
    store().dispatch(UpdateFileInfoAction{before.pdirFid, before.fid, before.fileName, before.fileSource});
    co_await host.resetVideoPlayerInfo(before.fid);

    if (!headers) {
        headers =
            KestelOptions{{"cookie", store().state().video.playCookies}, {"referer", Config::pelkUrl()}};
    }
    VideoReportBase::instance().toggleImageQualityReportPre(clarity);
    co_await engine.setDataSource(url, host.mediaSource(), *headers, kestelOptions(host.mediaSource()));

    if (supportsFormat && !supportsFormat->empty()) {
        // Named first: g++ 12 destroys temporaries of a co_await expression twice.
        std::string stat = clarityStatText(*supportsFormat, clarity.value_or(""));
        co_await engine.setOption("rw.instance.add_stat", std::move(stat));
    }
    store().dispatch(UpdateSourceIndexAction{index});
    store().dispatch(UpdateVideoStateAction{std::nullopt, std::nullopt, true});
}

toolkit::Task<void> updateBusinessType(PlaybackHost& host, KestelEngine& engine, std::string from) {
    bridge4app().baseParams(toolkit::Json{{"b_from", from}});
    host.mediaSource().from = from;
    co_await engine.setOption("rw.instance.add_stat", "b_from=" + from);
}

}  // namespace pelk
