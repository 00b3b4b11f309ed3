/*
 * Runs the audio window's playback: it creates the player through kestelController(), turns player
 * events into store actions, statistics and shell notices, and passes volume, speed, seek and
 * track commands to the player. Call observer() after createAudio(), because it attaches to the
 * player present at that moment. Both a track switch and an "audioChanged" event load a file
 * through audioInfo() and then setDataSource(). These paths share m_mediaSource and the store's
 * audio slice. Deferred callbacks look the singleton up again instead of capturing this, so they
 * do nothing once it is gone.
 */
#include "pelk_video_paly/store/effects/audio_manager.h"

#include <cstdlib>
#include <exception>

#include "pelk_video_paly/apis/cloud_api.h"
#include "pelk_video_paly/brel/brel.h"
#include "pelk_video_paly/bridge/bridge4app.h"
#include "pelk_video_paly/config/cms_service.h"
#include "pelk_video_paly/report/fixed_decimals.h"
#include "pelk_video_paly/report/launch_args.h"
#include "pelk_video_paly/report/tosk_report.h"
#include "pelk_video_paly/stat/event_bus.h"
#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/store/audio_actions.h"
#include "pelk_video_paly/store/effects/audio_info.h"
#include "pelk_video_paly/store/effects/audio_play_headers.h"
#include "pelk_video_paly/store/effects/audio_play_list.h"
#include "pelk_video_paly/store/effects/kestel_controller.h"
#include "pelk_video_paly/utils/common_util.h"
#include "pelk_video_paly/utils/window_service.h"
#include "toolkit/async/uncaught.h"
#include "toolkit/core/errors.h"
#include "toolkit/core/singletons.h"
#include "vell_video_plugin/core/zenta_player_controller.h"

namespace pelk {
namespace {

constexpr std::int64_t kAudioProgressReportMs = 7000;
constexpr std::int64_t kAudioToggleThrottleMs = 1000;
constexpr std::int64_t kAudioPositionGateMs = 500;

// Maps player event names to play states. "onComplete" counts as a pause, and an event that is not
// listed, such as "onError", leaves the stored state as it was.
const std::map<std::string, PlayState>& playState() {
    static const std::map<std::string, PlayState> table = {
        {"onInit", PlayState::init},
        {"onStop", PlayState::stop},
        {"onProgressUpdate", PlayState::playing},
        {"onFirstFrame", PlayState::prepared},
        {"onPause", PlayState::pause},
        {"onComplete", PlayState::pause},
        {"onBufferStart", PlayState::buffering},
        {"onBufferEnd", PlayState::bufferingEnd},
    };
    return table;
}

// Rounds by printing with one decimal and parsing the text back, so the statistics, the player and
// the store get the same value, for example 1.3 for 1.26.
double oneDecimal(double value) {
    return std::strtod(toStringAsFixed(value, 1).c_str(), nullptr);
}

// The count is in microseconds and the division drops the rest: 1,999,999 becomes 1 s.
std::int64_t wholeSeconds(vell::Duration d) {
    return static_cast<std::int64_t>(d.count() / 1'000'000);
}

Json functionClick(const char* name) {
    return Json{{"c", "function"}, {"d", name}};
}

// A non-empty remote text, or none.
std::optional<std::string> remoteText(const std::string& key) {
    const auto value = CMSService::shared().getValue(key, CMSService::ValueType::text);
    if (!value || !value->is_string() || value->get<std::string>().empty()) return std::nullopt;
    return value->get<std::string>();
}

}  // namespace

AudioManager& AudioManager::instance() {
    return toolkit::Singleton<AudioManager>::instance();
}

// The clock for the first file starts at the launch moment in "t0", or now if that cannot be
// parsed; a track switch restarts it.
AudioManager::AudioManager()
    : m_startTime(tryParseLaunchMoment(launchArg("t0")).value_or(CommonUtil::currentTimeMillis())) {}

const AppState& AudioManager::state() const {
    return store().state();
}

// False without a player, so callers may use playerController directly once this has returned
// true.
bool AudioManager::isPrepared() const {
    const auto& player = kestelController().playerController;
    return player && player->isPrepared();
}

toolkit::Task<std::shared_ptr<vell::ZentaPlayerController>> AudioManager::createAudio(MediaSource source) {
    // Kept as a copy before the source is moved away below, because toggleDataSource() reuses it
    // and audioChanged() compares new sources with it.
    m_mediaSource = source;
    auto options = audioKestelOptions(source);
    auto player = co_await kestelController().createAudio(std::move(source), std::move(options));
    co_return player;
}

void AudioManager::observer() {
    auto& adapter = kestelController();
    if (adapter.playerController) {
        adapter.playerController->addVideoObserver([](const vell::VideoStateEvent& event) {
            // Through the process-wide instance: the player may outlive a manager that
            // tests drop between cases.
            if (toolkit::Singleton<AudioManager>::exists()) AudioManager::instance().onPlayerEvent(event);
        });
    }
    // The player observer above is added on each call, since the player may be a new one, but the
    // bus handlers are registered once, or one event would be handled several times.
    if (m_observing) return;
    m_observing = true;
    eventBus().on("audioChanged", [](std::any argument) -> toolkit::Task<void> {
        if (!toolkit::Singleton<AudioManager>::exists()) co_return;
        // The pointer form of any_cast yields null for another type instead of throwing; such an
        // argument is treated as an empty object.
        const auto* given = std::any_cast<Json>(&argument);
        // Named first: g++ 12 destroys temporaries of a co_await expression twice.
        Json data = given ? *given : Json::object();
        co_await AudioManager::instance().audioChanged(std::move(data));
    });
    eventBus().on("beforeDestroy", [](const std::any&) {
        if (toolkit::Singleton<AudioManager>::exists()) AudioManager::instance().m_progressTimer.cancel();
    });
}

// The play state is stored first and the shell is notified last, so the notice is built from the
// audio slice as this event left it.
void AudioManager::onPlayerEvent(const vell::VideoStateEvent& event) {
    const auto& id = event.eventId;
    if (const auto it = playState().find(id); it != playState().end())
        store().dispatch(UpdateAudioStateAction{.playState = it->second});
    if (id == "onInit") {
        startTimerReportPlayProgress();
        applyRemoteOptions();
        const double speed = state().audio.speed;
        // A speed chosen earlier lives in the store and has to be given to the player again after
        // it initializes; 1.0, the slice's initial value, is not sent.
        if (speed != 1.0) kestelController().setSpeed(speed);
    }
    if (id == "onStop" || id == "onComplete") factReportPlayStatistics();
    if (id == "onStat") {
        const Json* values = event.data ? event.data->json("values") : nullptr;
        // A copy that is a plain map, whatever the engine put there.
        Json map = values && values->is_object() ? *values : Json::object();
        bridge4app().others("12009", "kestel_stat", std::move(map));
    }
    if (id == "onComplete") {
        const auto& audio = state().audio;
        // Since isNext marks the last item, the advance is requested just when another item
        // follows: in a list of 3, finishing index 1 asks for 2, and finishing index 2 asks for
        // nothing.
        if (!audio.isNext) handleToggleDataSource(audio.idx + 1, false);
        ++m_autoSwitchCount;
        bridge4app().baseParams(Json{{"continuously_count_auto", m_autoSwitchCount}});
    }
    // Skipped during a drag, because the player's position would overwrite the dragged playPos
    // that seekTo() stores.
    if (id == "onPlayerValueUpdate" && !m_isSeeking) {
        const auto& adapter = kestelController();
        const auto position = wholeSeconds(adapter.getPosition());
        store().dispatch(UpdateAudioTimeAction{
            .duration = wholeSeconds(adapter.getDuration()), .playPos = position, .curPos = position});
    }
    checkNotifyPlayerEvent(event);
}

// Applies each remote setting that has a non-empty text. An exception thrown while reading or
// starting them is logged and does not stop the handling of "onInit".
void AudioManager::applyRemoteOptions() {
    try {
        auto& adapter = kestelController();
        if (const auto text = remoteText("kestel_str"))
            toolkit::detach(adapter.setOption("rw.instance.kestel_str", *text));
        if (const auto name = remoteText("kestel_audio_renderer_name"))
            toolkit::detach(adapter.setOption("rw.instance.audio_renderer_name", *name));
    } catch (...) {
        Brel::logError(toolkit::describeException(std::current_exception()), "", "cms Parse error");
    }
}

void AudioManager::startTimerReportPlayProgress() {
    // The timer keeps ticking while playback is paused, but such ticks report nothing. The file id
    // is read from the store on each tick, so reports follow a track switch without a new timer.
    m_progressTimer = toolkit::Timer::periodic(kAudioProgressReportMs, [] {
        if (!toolkit::Singleton<AudioManager>::exists()) return;
        const auto& player = kestelController().playerController;
        if (!player || !player->isPlaying()) return;
        const auto position = wholeSeconds(kestelController().getPosition());
        toolkit::detach(reportUserAct(position, store().state().video.fid, "PLAY_AUDIO"));
    });
}

// Describes the file that is in the player now, so a switch must call this before it changes the
// source or m_startTime. Durations are in seconds, while "play_t3" is in milliseconds.
void AudioManager::factReportPlayStatistics() {
    const auto& adapter = kestelController();
    bridge4app().others("12003", "audio_stop",
                        Json{{"audio_dur", wholeSeconds(adapter.getDuration())},
                             {"play_dur", wholeSeconds(adapter.getPosition())},
                             {"play_result", "0"},
                             {"play_t3", CommonUtil::currentTimeMillis() - m_startTime}});
}

void AudioManager::checkNotifyPlayerEvent(const vell::VideoStateEvent& event) {
    const auto& audio = state().audio;
    const bool hasEntry = audio.idx >= 0 && static_cast<std::size_t>(audio.idx) < audio.playList.size();
    // Events go to the shell in "simple" mode alone, and the index must point into the list, which
    // rules out an empty one.
    if (audio.audioMode != "simple" || !hasEntry) return;
    const auto& adapter = kestelController();
    Json params = Bridge4app::getAudioParams(audio);
    // The shell gets milliseconds here, unlike the whole seconds kept in the store.
    params["duration"] = vell::inMilliseconds(adapter.getDuration());
    params["position"] = vell::inMilliseconds(adapter.getPosition());

    Json data;
    const auto& id = event.eventId;
    if (id == "onFirstFrame") {
        data = Json{{"width", 0}, {"height", 0}};
        // On equal keys the common parameters replace the event's own values.
        data.update(params);
    } else if (id == "onError") {
        const auto* error = event.data ? event.data->get<vell::ErrorInfo>("error") : nullptr;
        data = Json{{"errType", error ? Json(static_cast<int>(error->type)) : Json()},
                    {"errCode", error && error->extra ? Json(*error->extra) : Json()}};
        data.update(params);
    } else if (id == "onProgressUpdate") {
        const auto position = event.data ? event.data->integer("position") : std::nullopt;
        // Thins out progress notices by distance in either direction: after 10000, a position of
        // 10300 is dropped and 10500 is sent. An event without a position passes and resets the
        // reference to 0.
        if (position && std::llabs(*position - m_lastReportedPosition) < kAudioPositionGateMs) return;
        m_lastReportedPosition = position.value_or(0);
        data = std::move(params);
    } else {
        data = std::move(params);
    }
    bridge4app().onPlayerEvent(id, std::move(data));
}

// Clicks and automatic advances share one throttle key, so they count against the same 1000 ms
// window.
void AudioManager::handleToggleDataSource(int index, bool isClick) {
    CommonUtil::throttle(
        [index, isClick]() -> toolkit::Task<void> {
            if (!toolkit::Singleton<AudioManager>::exists()) co_return;
            co_await AudioManager::instance().toggleDataSource(index, isClick);
        },
        kAudioToggleThrottleMs, "toggleAudio");
}

toolkit::Task<void> AudioManager::toggleDataSource(int index, bool isClick) {
    if (index == state().audio.idx || !isPrepared()) co_return;
    const auto& playList = state().audio.playList;
    if (index < 0 || static_cast<std::size_t>(index) >= playList.size()) co_return;
    // Reported before the clock restarts on the next line, or "play_t3" would be near zero for the
    // file being left.
    factReportPlayStatistics();
    m_startTime = CommonUtil::currentTimeMillis();
    if (isClick) {
        ++m_manualSwitchCount;
        bridge4app().baseParams(Json{{"continuously_count", m_manualSwitchCount}});
    }
    // Copied out before the wait below: playList refers into the store's state, which may be
    // replaced while the coroutine is suspended.
    const std::string fid = playList[static_cast<std::size_t>(index)].fid.value_or("");
    const auto record = co_await audioInfo(store(), fid);
    if (!record || record->fid.value_or("").empty()) co_return;
    const std::string url = record->audioUrl.value_or("");
    // A clicked item resumes at its remembered time, already adjusted by applyAudioResumeRule();
    // an automatic advance starts at 0.
    const int pos = isClick ? static_cast<int>(record->lastPlayInfo.time.value_or(0)) : 0;
    toolkit::detach(kestelController().setDataSource(url, m_mediaSource, audioPlayHeaders(url),
                                                     audioKestelOptions(m_mediaSource), true, false, pos));
    bridge4app().others("12002", "audio_play", Json{{"fid", fid}});
    // Set after the lookup has succeeded, so a failed one keeps the old index. The source change
    // above is detached, so this does not wait for it.
    store().dispatch(UpdateCurAudioIndexAction{.idx = index});
    eventBus().emit("onManualCut", index);
}

void AudioManager::handleVolume(double volume) {
    const double value = oneDecimal(volume);
    bridge4app().click("audio_volume", Json{{"c", "function"}, {"d", "volume"}, {"volume_new", value}});
    kestelController().setVolume(value);
}

void AudioManager::handleSpeed(double speed) {
    const double value = oneDecimal(speed);
    bridge4app().click("audio_speed", Json{{"c", "function"}, {"d", "speed"}, {"speed_new", value}});
    kestelController().setSpeed(value);
    // Stored so that the next "onInit" can restore it; the volume has no such field.
    store().dispatch(UpdateAudioStateAction{.speed = value});
}

void AudioManager::seekTo(int seconds, bool dragging) {
    m_isSeeking = dragging;
    if (!dragging) {
        bridge4app().click("audio_seek", functionClick("seek"));
        kestelController().seekTo(seconds);
        return;
    }
    // While dragging, playPos follows the pointer and curPos keeps the real position; the player
    // itself moves on the final call with dragging false.
    store().dispatch(
        UpdateAudioTimeAction{.playPos = seconds, .curPos = wholeSeconds(kestelController().getPosition())});
}

void AudioManager::pause() {
    kestelController().pause();
    bridge4app().click("audio_pause", functionClick("pause"));
}

void AudioManager::smartPlay() {
    if (!isPrepared()) return;
    // The click is named before the toggle below, while isPlaying() still tells the state the user
    // acted on.
    if (kestelController().playerController->isPlaying()) {
        bridge4app().click("audio_pause", functionClick("pause"));
    } else {
        bridge4app().click("audio_play", functionClick("play"));
    }
    kestelController().smartPlay();
}

// Loads the record and then the play list around it, and closes the timing report even when no
// record came back. A source without a file id throws before any report begins.
toolkit::Task<std::optional<AudioRequestData>> AudioManager::initializeAudioInfo(MediaSource source) {
    if (!source.fid) throw toolkit::TypeError("an audio source needs a file id");
    toskReport().apiBeforeReport(source.fid, std::nullopt);
    auto record = co_await audioInfo(store(), *source.fid);
    if (record && !record->fid.value_or("").empty()) {
        co_await audioPlayList(store(), *record, state().audio.requestPlaylist);
        bridge4app().baseParams(Json{{"fid", *record->fid}});
    }
    toskReport().apiInitReport();
    co_return record;
}

toolkit::Task<void> AudioManager::audioChanged(Json data) {
    if (!kestelController().playerController) co_return;
    MediaSource next = MediaSource::fromMap(data, true);
    if (sameMediaSource(next, m_mediaSource)) co_return;
    m_mediaSource = next;
    // Must precede initializeAudioInfo(), which reads requestPlaylist from the store to pass it to
    // audioPlayList(). Any mode but "normal" turns the flag off.
    store().dispatch(UpdateAudioPlayerInfoAction{.playerId = next.playerId,
                                                 .requestPlaylist = next.audioMode == "normal",
                                                 .audioMode = next.audioMode});
    const auto record = co_await initializeAudioInfo(next);
    // Without a playable address the player keeps its source and the window is not shown.
    if (!record || record->audioUrl.value_or("").empty()) co_return;
    const std::string url = *record->audioUrl;
    toolkit::detach(kestelController().setDataSource(
        url, next, audioPlayHeaders(url), audioKestelOptions(next), next.playAuto, false,
        static_cast<int>(record->lastPlayInfo.time.value_or(0))));
    co_await windowService().show();
}

}  // namespace pelk
