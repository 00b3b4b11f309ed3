/*
 * Connects the engine's bus events to the manager and runs the work around the life of a source.
 * bindVideoEvent subscribes the handlers; onInit then applies volume and speed, sets up subtitles,
 * audio, features and window size, and starts the progress timer. While the video plays, progress,
 * statistics, subtitle text and HDR status are passed on to observers and reports. beforeDestroy
 * stops the timer and sends the closing records. A videoChanged request from outside ends in
 * switchVideo.
 */
#include <algorithm>

#include "pelk_video_paly/bridge/bridge4app.h"
#include "pelk_video_paly/report/memory_report.h"
#include "pelk_video_paly/report/video_report.h"
#include "pelk_video_paly/stat/event_bus.h"
#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/store/effects/engine_event_data.h"
#include "pelk_video_paly/store/effects/kestel_cms.h"
#include "pelk_video_paly/store/effects/remote_config.h"
#include "pelk_video_paly/store/effects/video_manager.h"
#include "pelk_video_paly/store/video_actions.h"
#include "pelk_video_paly/utils/common_util.h"
#include "pelk_video_paly/utils/idle.h"
#include "pelk_video_paly/utils/tools.h"
#include "pelk_video_paly/utils/window_service.h"
#include "toolkit/core/platform.h"
#include "toolkit/core/platform_profile.h"
#include "toolkit/core/singletons.h"
#include "toolkit/json/json_parse.h"

namespace pelk {
namespace {

// The remote switch of engine-log forwarding, read once for the process.
struct KestelLogSwitch {
    // Empty means not read yet. Once filled it is kept, so a later change of the remote value has
    // no effect on this process.
    std::optional<bool> enabled;
};

// Yields an object in every case: missing event data, a missing "values" entry or one that is not
// an object all become {}, so onStat can erase keys without checking.
toolkit::Json statValues(const std::optional<vell::EventData>& data) {
    const toolkit::Json* values = data ? data->json("values") : nullptr;
    // An independent copy: the per-player store keeps the event's own map.
    auto copy = values ? toolkit::tryParseJson(values->dump()) : std::nullopt;
    return copy && copy->is_object() ? *copy : toolkit::Json::object();
}

}  // namespace

// Most handlers capture `this`, so the manager has to outlive their subscriptions. The last
// progress position goes back to 0 here, because a new player's positions must not be compared
// with those of the one before.
void VideoManager::bindVideoEvent() {
    setupKestelLog();
    subscribeVideoChanged();
    setUpInit();
    setupWakelock();
    watchPlayerOnComplete();
    auto& bus = eventBus();
    bus.on("onStat", [this](const std::any& data) { onStat(engineEventData(data)); });
    m_lastProgressPos = 0;
    bus.on("onProgressUpdate", [this](const std::any&) { onProgressUpdate(); });
    bus.on("beforeDestroy", [this](const std::any& any) {
        // Delivered once the player has gone: whether it was prepared comes with it.
        const auto data = engineEventData(any);
        // The conditional yields a temporary, which the const reference keeps alive to the end of
        // the handler. A value that is missing or not boolean falls back to isPrepared().
        const auto& prepared = data ? engineEventValue(*data, "isPrepared") : toolkit::Json();
        onBeforeDestroy(prepared.is_boolean() ? prepared.get<bool>() : isPrepared());
    });
    bus.on("onSubtitlesRender", [this](const std::any& any) {
        const auto data = engineEventData(any);
        const std::string text = data ? Tools::parseString(engineEventValue(*data, "text")) : std::string();
        notifyObserver([&](VideoManagerEventObserver& o) { o.onDidRenderSubtitle(text); });
    });
    bus.on("onHDRStatus", [this](const std::any& any) {
        const auto data = engineEventData(any).value_or(vell::EventData());
        const auto flag = [&](const char* key) { return Tools::parseBool(engineEventValue(data, key)); };
        // The device flag passed on is true only if the engine reports support and the
        // configuration allows the enhancement; the other four flags go through as the engine sent
        // them.
        const bool device = flag("deviceSupportHDR") && KestelCMS::enableHDREnhancement();
        const bool request = flag("switchRequestHDR"), content = flag("contentSupportHDR");
        const bool ready = flag("readyForHDR"), playing = flag("playingInHDR");
        notifyObserver([&](VideoManagerEventObserver& o) {
            o.onHDRStatusChange(request, content, device, ready, playing);
        });
    });
    kestelController().eventCallback = this;
}

void VideoManager::setupKestelLog() {
    auto& logSwitch = toolkit::Singleton<KestelLogSwitch>::instance();
    // Read on the first wiring, which then forwards at once: the first player's log is
    // the one worth having.
    if (!logSwitch.enabled) logSwitch.enabled = remoteBool("pc_flutter_player_ulog_enable", false);
    if (!*logSwitch.enabled) return;
    eventBus().on("onKestelLog", [](const std::any& any) {
        const auto data = engineEventData(any);
        if (data) bridge4app().ulog(Tools::parseString(engineEventValue(*data, "msg")));
    });
}

void VideoManager::subscribeVideoChanged() {
    eventBus().on("videoChanged", [this](const std::any& request) { return videoChanged(request); });
}

// The request is taken by value because the coroutine suspends while the window is shown. Every
// exception thrown inside the try block, also one for a request that is no map, ends in the log
// lines at the bottom.
toolkit::Task<void> VideoManager::videoChanged(std::any request) {
    std::string failure;
    try {
        toolkit::detach(reportMemoryInfo());
        co_await windowService().show();
        const auto* map = std::any_cast<toolkit::Json>(&request);
        if (!map || !map->is_object()) throw toolkit::TypeError("videoChanged needs a request map");
        MediaSource source = MediaSource::fromMap(*map);
        // A request for the video already open brings the window forward and stops here, so
        // playback is not restarted.
        if (sameMediaSource(source, video())) {
            toolkit::detach(DovrConsole::info("ignore videoChanged " + source.toString(), "VideoManager"));
            co_return;
        }
        if (source.fid) {
            // Copied out first: the source is moved in the same call, and the order in which
            // arguments are evaluated is not specified.
            std::string fid = *source.fid;
            std::string fileName = source.fileName;
            toolkit::detach(switchVideo(std::move(fid), std::move(fileName), VideoFromType::main, false,
                                        std::move(source)));
        }
        co_return;
    } catch (const std::exception& e) {
        failure = e.what();
    }
    // A request the window cannot follow leaves the video that plays alone; the shell
    // learns of it from its log.
    toolkit::detach(DovrConsole::error("videoChanged fail: " + failure, true, "VideoManager"));
    bridge4app().ulog("videoChanged fail: " + failure);
}

void VideoManager::setUpInit() {
    eventBus().on("onInit", [this](const std::any& data) { return onSourceInit(engineEventData(data)); });
}

// Prepares a freshly initialised source. The player is muted before the wait for the settings, and
// the stored volume goes to the store and the player after it.
toolkit::Task<void> VideoManager::onSourceInit(std::optional<vell::EventData> data) {
    useIdle().onEvent();
    auto& adapter = kestelController();
    adapter.setMute();
    const auto setting = co_await settingManager->setting();
    store().dispatch(UpdateVideoStateAction{.volume = setting->volume});
    adapter.setVolume(setting->volume);
    const double speed = videoState().speed;
    // Only a speed other than 1.0 is sent again: a user who chose 1.5 keeps it for the new source.
    if (speed > 1.0 || speed < 1.0) adapter.setSpeed(speed);

    // Stays null when the engine has no metadata or the text cannot be used. Subtitle and audio
    // setup then skip the engine's tracks, and the rest of the initialisation goes on.
    toolkit::Json metaData;
    if (const std::string text = adapter.getMetaData(); !text.empty()) {
        try {
            metaData = toolkit::parseJson(text);
            if (!metaData.is_object()) throw toolkit::FormatError("the engine metadata is not an object");
        } catch (const std::exception& e) {
            metaData = toolkit::Json();
            toolkit::detach(DovrConsole::error(std::string("metadata: ") + e.what()));
        }
    }
    // Where the engine reports no HDR status of its own, the content's flag comes from
    // its metadata.
    if (toolkit::platformProfile().hdr == toolkit::Flavour::macos) toolkit::detach(setupHDRMode());
    setupSubtitle(metaData);
    toolkit::detach(setupAudioTrack(metaData));
    setupAI();

    // Missing event data or an unreadable number counts as 0, which setupVideoFrame ignores.
    const auto size = [&](const char* key) {
        return data ? static_cast<int>(Tools::parseDouble(engineEventValue(*data, key), 0.0)) : 0;
    };
    setupVideoFrame(size("width"), size("height"));
    startTimerReportPlayProgress();
}

// Both sides must be positive; otherwise the window keeps its size.
void VideoManager::setupVideoFrame(int width, int height) {
    if (width > 0 && height > 0) windowService().adpateVideoFrameSize(width, height);
}

toolkit::Task<void> VideoManager::setupHDRMode() {
    const std::string value = co_await kestelController().getOption("ro.metadata.is_hdr");
    store().dispatch(UpdateHDRModeAction{.sdrMode = StringUtils::equalsIgnoreCase(value, std::string("1"))});
}

// Passes a position on when it differs from the last one, limited to the range from 0 to the
// duration: 10500 ms in a video of 10000 ms is announced as 10000. While the duration is 0, so is
// the announced position.
void VideoManager::onProgressUpdate() {
    auto& adapter = kestelController();
    std::int64_t position = std::max<std::int64_t>(0, vell::inMilliseconds(adapter.getPosition()));
    if (position == m_lastProgressPos) return;
    const std::int64_t duration = std::max<std::int64_t>(0, vell::inMilliseconds(adapter.getDuration()));
    position = std::min(position, duration);
    notifyObserver([&](VideoManagerEventObserver& o) { o.onDidUpdateProgress(position, duration); });
    m_lastProgressPos = position;
}

void VideoManager::onStat(const std::optional<vell::EventData>& data) {
    toolkit::Json values = statValues(data);
    videoReport().reportKestelStatInfo(values);
    // The video report gets the values with "quality"; the bridge record goes out without it.
    values.erase("quality");
    bridge4app().others("12009", "kestel_stat", std::move(values));
}

// The timer stops first, so no periodic report can follow the stop record. A subtitle still on
// screen has an open interval that must be added: 4000 ms counted so far, shown again since 10000
// and destroyed at 13000 gives 7000.
void VideoManager::onBeforeDestroy(bool wasPrepared) {
    cancelTimer();
    bridgeVideoStop(wasPrepared);
    if (m_subtitleShowStartMs > 0) m_subtitleShowMs += toolkit::Clock::nowMs() - m_subtitleShowStartMs;
    if (m_subtitleShowMs > 0) {
        bridge4app().others(
            "19999", "subtitle_play_time",
            {{"c", "function"}, {"d", "subtitle_play_time"}, {"play_time", m_subtitleShowMs}});
    }
}

// wasPrepared comes from the caller because the event may carry the state from before the player
// went. Error fields are present only when the store holds an error.
void VideoManager::bridgeVideoStop(bool wasPrepared) {
    auto& adapter = kestelController();
    toolkit::Json data = {
        {"video_dur", vell::inMilliseconds(adapter.getDuration()) / 1000},
        {"play_dur", vell::inMilliseconds(adapter.getPosition()) / 1000},
        {"play_t3", CommonUtil::currentTimeMillis() - videoReport().t3},
        {"is_prepared", wasPrepared ? 1 : 0},
    };
    if (const auto& error = videoState().error) {
        data["error_code"] = error->code;
        data["error_msg"] = error->showMsg();
    }
    bridge4app().others("12003", "video_stop", std::move(data));
}

// Leaves an empty timer behind; the next onInit starts a new one.
void VideoManager::cancelTimer() {
    m_progressTimer.cancel();
    m_progressTimer = toolkit::ScopedTimer();
}

}  // namespace pelk
