/*
 * Keeps the outside world informed of how far playback has come and decides what plays next.
 * Progress is reported when a source is ready, every three minutes of a running timer, at
 * completion and by the playback commands, all through reportPlayProgress and its checks. The next
 * video comes from the series or, without one, from the folder list; setNextFile stores and
 * announces it. On completion the next video is looked up afresh and started if the settings allow
 * it.
 */
#include <cstdio>

#include "pelk_video_paly/biz/episode/episode_stat.h"
#include "pelk_video_paly/bridge/bridge4app.h"
#include "pelk_video_paly/stat/event_bus.h"
#include "pelk_video_paly/stat/stat_service.h"
#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/store/effects/video_manager.h"
#include "pelk_video_paly/store/video_actions.h"
#include "toolkit/wakelock/wake_lock.h"

namespace pelk {
namespace {

constexpr std::int64_t kProgressReportMs = 180000;
// Delay of the second report after a source is ready; the first is sent at once.
constexpr std::int64_t kPrereadReportMs = 100;

// "0:03:00.000000": hours, minutes, seconds and microseconds.
std::string durationText(vell::Duration d) {
    // Negative durations count as zero. 3725500000 microseconds are 3725 whole seconds, which
    // gives 1 hour, 3725 / 60 % 60 = 2 minutes and 5 seconds: "1:02:05.500000".
    const auto us = d.count() < 0 ? 0 : d.count();
    const long long totalSeconds = us / 1000000;
    char text[64];
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld.%06lld", totalSeconds / 3600, totalSeconds / 60 % 60,
                  totalSeconds % 60, static_cast<long long>(us % 1000000));
    return text;
}

}  // namespace

// Takes seconds; without a value the player's position is used. Nothing is sent without a file id,
// with a duration below one second, for a position past the end, for a shared preview or when the
// state forbids it. A position equal to the duration passes, so a finished video can be reported.
void VideoManager::reportPlayProgress(std::optional<std::int64_t> pos) {
    const VideoState& state = videoState();
    if (state.fid.empty()) return;
    const std::int64_t duration = durationInSeconds();
    if (duration < 1) return;
    const std::int64_t position = pos.value_or(positionInSeconds());
    if (position > duration) return;
    if (video().isSharePreview || !state.canReportPlayProgress()) return;
    toolkit::detach(reportUserAct(position, state.fid, "PLAY"));
}

void VideoManager::handlePlayerPreread() {
    store().dispatch(UpdateVideoLoadingStatusAction{.isTranscoding = false, .isLoading = false});
    // Held in a member, because a timer kept in a local variable would not outlive this call.
    m_prereadReport = toolkit::Timer::singleShot(kPrereadReportMs, [this] { reportPlayProgress(); });
    notifyObserver([](VideoManagerEventObserver& o) { o.onPrepread(); });
    toolkit::detach(updateNextVideo(video().fid));
    reportPlayProgress();
}

// The timer keeps ticking while playback is paused, but such ticks send nothing.
void VideoManager::startTimerReportPlayProgress() {
    m_progressTimer = toolkit::Timer::periodic(kProgressReportMs, [this] {
        if (!isPlaying()) return;
        bridge4app().event("play_time", {{"c", "function"},
                                         {"d", "time"},
                                         {"real_time", durationText(kestelController().getPosition())}});
        reportPlayProgress();
    });
}

// The wake lock is taken when playback starts and given back on pause, stop, completion and error
// alike, so that no ending keeps the machine awake.
void VideoManager::setupWakelock() {
    auto& bus = eventBus();
    bus.on("onStart", [](const std::any&) { toolkit::wakeLock().enable(); });
    for (const char* name : {"onPause", "onStop", "onComplete", "onError"})
        bus.on(name, [](const std::any&) { toolkit::wakeLock().disable(); });
}

void VideoManager::watchPlayerOnComplete() {
    eventBus().on("onComplete", [this](const std::any&) { return onPlayerComplete(); });
}

toolkit::Task<void> VideoManager::onPlayerComplete() {
    store().dispatch(UpdateVideoStateAction{.isPlaying = false});
    reportPlayProgress();
    notifyObserver([](VideoManagerEventObserver& o) {
        o.onPlayStateChange(false);
        o.onComplete();
    });
    if (!video().fid) co_return;
    // Copied before the first wait, as the current video may be another one when the coroutine
    // resumes.
    const std::string fid = *video().fid;
    const auto setting = co_await settingManager->setting();
    if (!setting->enableAutoPlayNextSeries) co_return;
    // Works once: the flag is cleared as it skips an automatic start. With automatic play switched
    // off the method has already returned, and the flag stays set.
    if (cancelNextAutoPlay) {
        cancelNextAutoPlay = false;
        co_return;
    }
    const auto next = co_await findNextVideoFrom(fid);
    if (!next) co_return;
    toolkit::detach(switchVideo(next->value("fid", std::string()), next->value("file_name", std::string()),
                                VideoFromType::main, true));
    videoStat().report(EpisodeStat::autoPlaySuccess(), statBizArgs());
}

// Refreshes the next video after a source is ready. A shared preview clears it; a missing file id
// leaves the previous one in place.
toolkit::Task<void> VideoManager::updateNextVideo(std::optional<std::string> fid) {
    if (video().isSharePreview) {
        setNextFile(std::nullopt);
        co_return;
    }
    if (!fid) co_return;
    if (useSeriesData()) {
        // Another series, or none loaded yet: the series load works the next one out
        // when it ends.
        const auto& series = seriesDataSource.series();
        if (!series || series->seriesId != video().seriesId) co_return;
        const auto next = co_await seriesDataSource.findNextVideo(*fid);
        setNextFile(next ? std::optional<toolkit::Json>(next->rawJson) : std::nullopt);
        co_return;
    }
    // A folder load still under way is waited for, since its list would otherwise be searched too
    // early.
    if (auto done = episodeDataSource.initDone()) co_await std::move(*done);
    const auto next = co_await episodeDataSource.findNextVideo(*fid);
    setNextFile(next ? std::optional<toolkit::Json>(next->rawJson) : std::nullopt);
}

// Gives the raw record of the following video, or none when series play is off or the list ends.
// Unlike updateNextVideo it does not wait for a folder load.
toolkit::Task<std::optional<toolkit::Json>> VideoManager::findNextVideoFrom(std::string fid) {
    if (!seriesEnable()) co_return std::nullopt;
    if (useSeriesData()) {
        const auto next = co_await seriesDataSource.findNextVideo(fid);
        if (!next) co_return std::nullopt;
        co_return std::optional<toolkit::Json>(next->rawJson);
    }
    const auto next = co_await episodeDataSource.findNextVideo(fid);
    if (!next) co_return std::nullopt;
    co_return std::optional<toolkit::Json>(next->rawJson);
}

toolkit::Task<void> VideoManager::loadSeriesDataIfNeed(std::string fid) {
    if (!seriesEnable() || video().fromType != VideoFromType::main) co_return;
    const std::string seriesId = video().seriesId;
    // The previous ids are read before resetData(), because they decide below whether a "begin" is
    // announced.
    const std::string previousSeriesId =
        seriesDataSource.series() ? seriesDataSource.series()->seriesId : std::string();
    const std::string pdirFid = fileInfo && fileInfo->pdirFid ? *fileInfo->pdirFid : std::string();
    const std::string previousPdirFid = episodeDataSource.parentFolderId();
    seriesDataSource.resetData();
    const auto announce = [this](VideoEventStatus status) {
        notifyObserver([status](VideoManagerEventObserver& o) { o.onRefreshSeriesData(status); });
    };
    // A series takes precedence over the folder. "begin" is announced only when the id differs
    // from the one loaded before, while "end" follows every load that returns normally.
    if (!seriesId.empty()) {
        if (seriesId != previousSeriesId) announce(VideoEventStatus::begin);
        co_await seriesDataSource.initData(seriesId, fid, video().fileName, fileInfo ? fileInfo->lShotAt : 0);
        announce(VideoEventStatus::end);
    } else if (!pdirFid.empty()) {
        if (pdirFid != previousPdirFid) announce(VideoEventStatus::begin);
        co_await episodeDataSource.initEpisode(CloudFileSceneInfo(fid, pdirFid, video().fileName));
        announce(VideoEventStatus::end);
    }
    setNextFile(co_await findNextVideoFrom(fid));
}

void VideoManager::setNextFile(std::optional<toolkit::Json> next) {
    nextFile = std::move(next);
    // Observers get a copy, so one that causes another setNextFile call does not change the value
    // the remaining observers receive.
    const auto announced = nextFile;
    notifyObserver([&](VideoManagerEventObserver& o) { o.onNextPlayVideoChange(announced); });
}

}  // namespace pelk
