/*
 * Changes what the engine plays by reopening the source on another address. The free-trial and HDR
 * paths work out an index and an address, then detach handleToggleDataSource, so their own tasks
 * can finish before the switch does. The switch itself runs in a fixed order: store slice, awaited
 * reset, engine source, and last the new index.
 */
#include "pelk_video_paly/store/effects/clarity_switch.h"

#include "pelk_video_paly/apis/cloud_api.h"
#include "pelk_video_paly/bridge/bridge4app.h"
#include "pelk_video_paly/config/config.h"
#include "pelk_video_paly/report/video_report.h"
#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/store/effects/video_user_inherit_manager.h"
#include "pelk_video_paly/store/video_actions.h"

namespace pelk {
namespace {

Json freeLimitParam(const std::optional<std::string>& value) {
    return value ? Json(*value) : Json("unknown");
}

}  // namespace

toolkit::Task<void> handleToggleDataSource(PlaybackHost& host, KestelEngine& engine, int index,
                                           std::string url, std::optional<std::string> clarity,
                                           std::optional<KestelOptions> headers,
                                           std::optional<std::string> supportsFormat) {
    // The save is detached so that the switch does not wait for it.
    if (auto key = host.userSelectOptionsKey()) {
        toolkit::detach(
            VideoUserInheritManager::instance().saveUserSelectOptions(*key, std::nullopt, clarity));
    }
    host.handleRemoveSubtitle();

    // A copy, because the dispatch and the awaited reset may change the slice while the file id
    // from before is still needed.
    const VideoState before = store().state().video;
    store().dispatch(UpdateFileInfoAction{before.pdirFid, before.fid, before.fileName, before.fileSource});
    co_await host.resetVideoPlayerInfo(before.fid);

    // The cookies are read from the store again here, not from `before`, so whatever the reset put
    // into the slice is what gets sent.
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
    // Reached only once the engine calls have returned: if one throws, the store keeps its former
    // index.
    store().dispatch(UpdateSourceIndexAction{index});
    store().dispatch(UpdateVideoStateAction{std::nullopt, std::nullopt, true});
}

toolkit::Task<void> handleFreeLimit(PlaybackHost& host, KestelEngine& engine, int index, std::string fid) {
    // Named first: g++ 12 destroys temporaries of a co_await expression twice.
    std::optional<Json> body = Json{{"use_right", "free_limit"}};
    const auto reply = co_await requestVideoPlayInfo(fid, std::move(body));
    if (!reply || !reply->data || !reply->data->videoList) co_return;
    const auto& list = *reply->data->videoList;
    // The negative check comes first because -1 cast to size_t would be a huge number; with three
    // entries, indexes 0 to 2 pass.
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) co_return;
    const VideoList entry = list[index];
    bridge4app().baseParams(Json{{"quality", freeLimitParam(entry.resolution)},
                                 {"quality_status", freeLimitParam(entry.transStatus)},
                                 {"supports_format", freeLimitParam(entry.supportsFormat)}});
    std::string url = entry.videoInfo && entry.videoInfo->url ? *entry.videoInfo->url : std::string();
    // The detached task keeps references to `host` and `engine`, so both must outlive it.
    toolkit::detach(handleToggleDataSource(host, engine, index, std::move(url)));
}

toolkit::Task<void> handleHDRSwitch(PlaybackHost& host, KestelEngine& engine,
                                    VideoUserSettingManager& settings, bool enable, bool isReLoad) {
    auto setting = co_await settings.setting();
    setting->enableShowHDREnhancement = enable;
    toolkit::detach(settings.save());
    // Awaited before the reopening below, so that the option is already set when the source is
    // opened again.
    co_await engine.setGlobalOption("rw.instance.enable_hdr_enhancement_auto", enable ? "1" : "0");
    if (!isReLoad) co_return;
    const VideoState& video = store().state().video;
    std::string url;
    if (video.data && video.defaultIdx >= 0 &&
        static_cast<std::size_t>(video.defaultIdx) < video.data->size()) {
        const auto& entry = (*video.data)[video.defaultIdx];
        if (entry.videoInfo && entry.videoInfo->url) url = *entry.videoInfo->url;
    }
    // No clarity or format is passed, so the default headers are used and the format statistics
    // are skipped.
    toolkit::detach(handleToggleDataSource(host, engine, video.defaultIdx, std::move(url)));
}

toolkit::Task<void> updateBusinessType(PlaybackHost& host, KestelEngine& engine, std::string from) {
    bridge4app().baseParams(toolkit::Json{{"b_from", from}});
    // A later clarity switch hands this media source to the engine again, so the new origin has to
    // be kept here as well as in the option below.
    host.mediaSource().from = from;
    co_await engine.setOption("rw.instance.add_stat", "b_from=" + from);
}

}  // namespace pelk
