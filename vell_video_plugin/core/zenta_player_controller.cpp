/*
 * Runs one player from source to teardown. init makes the engine controller that fits the source
 * type and subscribes eventListener to it; eventListener turns its events into store actions and
 * then notifies the observers. startPlay waits for a teardown in progress, calls init and hands
 * over to playVideo, while destroy disposes the engine player and lets a waiting start go on. The
 * two sides meet in m_playCompleter, m_destroyCompleter and m_isDestroyed. This object can be
 * deleted while a coroutine is suspended, so those that touch members after a co_await check a
 * QPointer first.
 */
#include "vell_video_plugin/core/zenta_player_controller.h"

#include <QPointer>

#include "toolkit/core/errors.h"
#include "vell_video_plugin/core/video_init.h"

namespace vell {

namespace {

// How long the full screen scene stays pushed after the hide event.
constexpr std::int64_t kFullScreenPopDelayMs = 800;

// Ids not listed here give nullopt, which sends eventListener on to the events that change
// something other than the player state.
std::optional<PlayerState> stateFor(const std::string& id) {
    if (id == "onComplete") return PlayerState::completed;
    if (id == "onStart") return PlayerState::started;
    if (id == "onPause") return PlayerState::paused;
    if (id == "onError") return PlayerState::error;
    if (id == "onInit") return PlayerState::initialized;
    if (id == "onDestroy") return PlayerState::end;
    return std::nullopt;
}

std::shared_ptr<StatInfo> freshStatInfo() {
    return std::make_shared<StatInfo>();
}

}  // namespace

// init runs here already, so an engine controller exists before the first startPlay, which then
// reuses it.
ZentaPlayerController::ZentaPlayerController(VideoSource source)
    : m_store(createPlayerStore()), m_videoSource(std::move(source)) {
    init();
}

ZentaPlayerController::~ZentaPlayerController() {
    // A start in progress holds its engine player until the engine answers; with this
    // controller gone nothing would ever answer it.
    if (m_controller) m_controller->abandon();
    for (const auto& retired : m_retired) retired.controller->abandon();
}

// Safe to repeat: a player that is not disposed is kept, and only the extension lists are built
// again. A disposed one is retired and replaced, and the per-player helpers with it.
void ZentaPlayerController::init() {
    if (!m_controller || m_controller->isDisposed()) {
        if (m_controller) {
            // The old player's last events (its destroy notice, its statistics) still
            // reach the store and the observers; it is kept until it has closed.
            std::erase_if(m_retired, [](const Retired& r) { return r.controller->eventsClosed(); });
            // The subscription moves along with its player, so the old events keep arriving. The
            // move also leaves m_controller empty for the switch below.
            m_retired.push_back({std::move(m_controller), std::move(m_subscription)});
        }
        switch (m_videoSource.type) {
            case DataSourceType::asset:
                m_controller = VideoPlayerController::asset(m_videoSource.url);
                break;
            case DataSourceType::network:
                m_controller = VideoPlayerController::network(m_videoSource.url, m_videoSource.headers);
                break;
            case DataSourceType::file:
                m_controller = VideoPlayerController::file(m_videoSource.url);
                break;
            case DataSourceType::qorv:
                initVps();
                break;
        }
        if (m_controller) {
            VideoPlayerValue::Changes c{.isLooping = false};
            c.videoSource = m_videoSource;
            m_controller->setValue(m_controller->value().copyWith(c));
            // The callback carries its own player, so an event from a retired one is recorded with
            // that player's value and not the current one's. The raw pointer holds because player
            // and subscription are kept together.
            m_subscription = m_controller->addVideoEventListener(
                [this, source = m_controller.get()](const VideoStateEvent& e) { eventListener(source, e); });
        }
        // The observer is tied to one engine player, so the old one is stopped before its
        // successor takes over.
        if (m_lifeCycleObserver) m_lifeCycleObserver->stop();
        m_lifeCycleObserver = std::make_unique<PlayerLifeCycleObserver>(m_controller.get());
        m_eventManger = std::make_unique<VELLPlayerEventManger>();
        m_isDestroyed = false;
        m_store->dispatch(InitAction{m_videoSource, freshStatInfo()});
    }
    // Needed for a kept player too, because destroy empties the extension lists.
    initRegistersPlugin();
}

// Starts from an empty config, so repeated calls do not pile up entries. The barrage controller is
// made once and outlives engine rebuilds; both panels and the register share it.
void ZentaPlayerController::initRegistersPlugin() {
    m_extendConfig = VideoExtendConfig{};
    if (!m_barrageController) {
        BarrageConfig config{25, VideoInit::instance().barrageSwitch};
        if (!config.barrageSwitch) config.barrageSwitch = VideoInit::instance().barrageSwitch;
        m_barrageController = std::make_shared<BarrageController>(config);
    }
    m_extendConfig.belowExtendConfigs.push_back({"InnerBarrageWidget", m_barrageController});
    m_extendConfig.upExtendConfigs.push_back({"BarrageSettingPanel", m_barrageController});
    registerController("widgetBarrage", m_barrageController);
}

void ZentaPlayerController::initVps() {
    m_controller = VideoPlayerController::vps();
    onFlvFail(-2, "need encrypt method");
}

// Records the failure twice from one ErrorInfo, as the player state and as a statistic. destroy
// later looks for the vps type in the store's error.
void ZentaPlayerController::onFlvFail(std::int64_t code, const std::string& /*message*/) {
    if (m_isDestroyed) return;
    const ErrorInfo error{ErrorType::vps, code};
    m_store->dispatch(PlayerStateAction{PlayerState::error, error});
    EventData data;
    data.set("error", error);
    data.set("statObserver", statObserver);
    m_store->dispatch(StatAction{{"onError", std::move(data)}, error, std::nullopt});
}

// Takes the event by value because it adds to the data before passing it on. The state, value or
// scene change comes first, then the statistic, then the observers, who thus find the store up to
// date.
void ZentaPlayerController::eventListener(VideoPlayerController* source, VideoStateEvent event) {
    const auto& id = event.eventId;
    // Set only when the error event brought data. Without data the state gets a net error and the
    // statistic gets none; with data both get the same one. An "extra" of 7 and no "error" entry,
    // for example, gives a player error with code 7 in both.
    std::optional<ErrorInfo> statError;
    if (const auto state = stateFor(id)) {
        std::optional<ErrorInfo> error;
        if (*state == PlayerState::error) {
            if (!event.data) {
                error = ErrorInfo{ErrorType::net, std::nullopt};
            } else if (const auto* given = event.data->get<ErrorInfo>("error")) {
                error = statError = *given;
            } else {
                error = statError = ErrorInfo{ErrorType::player, event.data->integer("extra")};
            }
        }
        m_store->dispatch(PlayerStateAction{*state, error});
    } else if (id == "onPlayerValueUpdate") {
        // An update without a "value" entry leaves the stored value alone but still reaches the
        // statistics and the observers.
        if (const auto* value = event.data ? event.data->get<VideoPlayerValue>("value") : nullptr)
            m_store->dispatch(PlayerValueAction{*value});
    } else if (id == "onEnterFullScreen") {
        pushScene();
    } else if (id == "onFullScreenHide") {
        m_sceneTimer = toolkit::Timer::singleShot(kFullScreenPopDelayMs, this, [this] { popScene(); });
    }
    // Must come after the branches above: the error case tells a missing data record from a given
    // one.
    if (!event.data) event.data.emplace();
    event.data->set("statObserver", statObserver);
    m_store->dispatch(StatAction{event, statError, source->value()});
    m_eventController.notify(event);
}

// Resumes a prepared player and waits for the engine's play call. Otherwise a full start is
// launched detached, so this task ends before the start does and its failures do not reach the
// caller.
Task<void> ZentaPlayerController::playSmart() {
    if (isPrepared()) {
        co_await m_controller->play();
        co_return;
    }
    toolkit::detach(startPlay());
}

Task<void> ZentaPlayerController::startPlay() {
    const QPointer<ZentaPlayerController> self(this);
    if (m_destroyCompleter) {
        // The future is taken out first because destroy resets the completer as soon as it has
        // completed it.
        auto teardown = m_destroyCompleter->future();
        co_await std::move(teardown);
        if (!self) co_return;
    }
    init();
    EventData loading;
    loading.set("scene", toolkit::Json("default"));
    m_store->dispatch(StatAction{{"onStartLoading", std::move(loading)}, std::nullopt, std::nullopt});
    if (m_controller) m_controller->sendEvent({"onStartLoading", std::nullopt});
    // A qorv source stops after the loading events; playVideo is not run for it.
    if (m_videoSource.type == DataSourceType::qorv) co_return;
    co_await playVideo();
}

// m_playCompleter doubles as the guard: while it is set, a start is running or done and further
// calls return at once. A failed start or destroy clears it.
Task<void> ZentaPlayerController::playVideo() {
    if (m_playCompleter) co_return;
    const QPointer<ZentaPlayerController> self(this);
    m_playCompleter.emplace();
    m_initFinished = false;
    // Holds a share of the player across the wait, even if init retires it or this object goes
    // away.
    const auto player = m_controller;
    try {
        co_await player->initialize();
    } catch (const toolkit::CancelledError&) {
        // Disposed while starting: the teardown that did it ends the start.
        if (self) m_playCompleter.reset();
        co_return;
    } catch (...) {
        if (self) m_playCompleter.reset();
        throw;
    }
    // After the wait another player may have taken over; this start is then stale and leaves the
    // members alone.
    if (!self || player != m_controller) co_return;
    m_initFinished = true;
    // The start counts as complete once the engine is initialized; the answer to play is not
    // awaited.
    toolkit::detach(player->play());
    m_playCompleter->complete();
}

// Announces the teardown, disposes the engine player, resets its value and then frees the way for
// the next start. A call after a finished teardown skips the dispose step but still sends
// "beforeDestroy".
Task<void> ZentaPlayerController::destroy() {
    const QPointer<ZentaPlayerController> self(this);
    if (m_controller) {
        // Heard after the player has gone: it carries what was true when it was asked to go.
        EventData closing;
        closing.set("isPrepared", toolkit::Json(isPrepared()));
        m_controller->sendEvent({"beforeDestroy", std::move(closing)});
    }
    // Only a start past initialization is waited for. One still initializing is ended by the
    // dispose below and leaves playVideo through its cancelled branch.
    if (m_initFinished == true && m_playCompleter) {
        auto started = m_playCompleter->future();
        co_await std::move(started);
        if (!self) co_return;
    }
    if (!m_isDestroyed) {
        // Set before the wait on dispose, so that a startPlay called meanwhile finds it and waits.
        m_destroyCompleter.emplace();
        const auto player = m_controller;
        if (player) {
            std::exception_ptr failure;
            try {
                co_await player->dispose();
            } catch (...) {
                toolkit::rethrowIfOwnerGone();
                // The engine's failure to dispose must not leave the teardown half done.
                failure = std::current_exception();
            }
            if (!self) co_return;
            if (failure) toolkit::reportUncaught(failure);
            if (m_store->state().errorInfo && m_store->state().errorInfo->type == ErrorType::vps)
                player->sendEvent({"onDestroy", std::nullopt});
            VideoPlayerValue::Changes c{.position = Duration(0)};
            // Sets the outer optional to an empty inner one, which copyWith reads as "clear the
            // duration". A plain nullopt would keep the old duration, and initialized() would stay
            // true.
            c.duration.emplace(std::nullopt);
            player->setValue(player->value().copyWith(c));
        }
        m_isDestroyed = true;
    }
    if (m_lifeCycleObserver) m_lifeCycleObserver->stop();
    m_extendConfig.belowExtendConfigs.clear();
    m_extendConfig.upExtendConfigs.clear();
    // Cleared before the waiting start is let go, since playVideo returns at once while it is set.
    m_playCompleter.reset();
    if (m_destroyCompleter) {
        m_destroyCompleter->complete();
        m_destroyCompleter.reset();
    }
    m_eventManger->dispose();
}

// Does not rebuild the player: the factory for the source type is chosen only when init next makes
// one.
void ZentaPlayerController::setDataSource(VideoSource source) {
    m_videoSource = std::move(source);
    if (m_controller) m_controller->updateConfig(m_videoSource);
    m_store->dispatch(InitAction{m_videoSource, nullptr});
}

// The teardown comes first so that startPlay finds a disposed player and builds one for the new
// source.
Task<void> ZentaPlayerController::switchDataSource(VideoSource source) {
    const QPointer<ZentaPlayerController> self(this);
    co_await destroy();
    if (!self) co_return;
    setDataSource(std::move(source));
    co_await startPlay();
}

void ZentaPlayerController::play() {
    if (m_controller) toolkit::detach(m_controller->play());
}

void ZentaPlayerController::pause() {
    if (m_controller) toolkit::detach(m_controller->pause());
}

void ZentaPlayerController::seekTo(int seconds) {
    if (m_controller) toolkit::detach(m_controller->seekTo(std::chrono::seconds(seconds)));
}

// Reads the last value record without asking the engine. The result is in milliseconds while
// seekTo takes seconds: a position of 90 s reads as 90000.
std::int64_t ZentaPlayerController::getPosition() const {
    return m_controller ? inMilliseconds(m_controller->value().position) : 0;
}

// Stricter than isInit, which does not check whether the player has been disposed.
bool ZentaPlayerController::isPrepared() const {
    return m_controller && !m_controller->isDisposed() && m_controller->value().initialized();
}

bool ZentaPlayerController::isPlaying() const {
    return m_controller && m_controller->value().isPlaying;
}

bool ZentaPlayerController::isInit() const {
    return m_controller && m_controller->value().initialized();
}

std::string ZentaPlayerController::getMetaData() const {
    return m_controller ? m_controller->value().metaData.value_or("") : "";
}

void ZentaPlayerController::setMute() {
    if (m_controller) toolkit::detach(m_controller->mute());
}

void ZentaPlayerController::selectSubtitles(int track) {
    if (m_controller) m_controller->selectSubtitles(track);
}

void ZentaPlayerController::addSubtitles(const std::string& subtitle) {
    if (m_controller) m_controller->addSubtitles(subtitle);
}

void ZentaPlayerController::replay() {
    if (!m_controller) return;
    m_controller->sendEvent({"onReplay", std::nullopt});
    toolkit::detach(m_controller->play());
}

// The newest hash goes to the back, and the back one counts as current in detachController.
void ZentaPlayerController::attachController(int hashCode) {
    m_attachedHashes.push_back(hashCode);
    EventData data;
    data.set("hashCode", toolkit::Json(hashCode));
    m_eventController.notify({"onAttach", std::move(data)});
}

// Removes one matching entry, then announces the hash now at the back. With 11, 22 and 33
// attached, detaching 33 announces 22, while detaching 11 announces 33 again. When none is left,
// nothing is sent.
void ZentaPlayerController::detachController(int hashCode) {
    if (auto it = std::find(m_attachedHashes.begin(), m_attachedHashes.end(), hashCode);
        it != m_attachedHashes.end())
        m_attachedHashes.erase(it);
    if (m_attachedHashes.empty()) return;
    EventData data;
    data.set("hashCode", toolkit::Json(m_attachedHashes.back()));
    m_eventController.notify({"onAttach", std::move(data)});
}

void ZentaPlayerController::didChangeAppLifecycleState(AppLifecycleState state) {
    if (m_lifeCycleObserver) m_lifeCycleObserver->didChangeAppLifecycleState(state);
}

}  // namespace vell
