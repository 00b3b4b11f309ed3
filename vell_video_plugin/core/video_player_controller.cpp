/*
 * Drives one engine player: it creates the player, turns engine events into a new value and named
 * events, and forwards commands. initialize() creates the player, subscribes to its events and
 * waits until one of them settles the start. While the player lives, its value changes through
 * setValue, which tells the listeners and then sends an event. Coroutines hold a QPointer to the
 * controller, since it can be deleted while they are suspended. dispose() waits for a running
 * creation before it releases the player.
 */
#include "vell_video_plugin/core/video_player_controller.h"

#include <QDebug>
#include <QUrl>
#include <algorithm>

#include "toolkit/core/errors.h"
#include "toolkit/core/platform.h"
#include "toolkit/core/redact.h"
#include "vell_video_plugin/core/kit_log.h"
#include "vell_video_plugin/core/number_text.h"

namespace vell {

using toolkit::Json;

namespace {

constexpr std::int64_t kPositionPollMs = 300;
constexpr auto kProgressMargin = std::chrono::milliseconds(300);

// Rethrowing is the way to get at the type behind an exception_ptr. The platform exception is
// caught first so that its code can stand in for an empty message.
std::string errorText(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const toolkit::PlatformException& e) {
        return e.message().empty() ? e.code() : e.message();
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

// Both times are in milliseconds; a duration not yet known is reported as 0.
EventData progressData(const VideoPlayerValue& v) {
    EventData data;
    data.set("position", Json(inMilliseconds(v.position)));
    data.set("duration", Json(inMilliseconds(v.duration.value_or(Duration(0)))));
    return data;
}

// The null result marks a type that has no relayed event, and onVideoEvent then sends nothing for
// it.
const char* relayedName(VideoEventType type) {
    switch (type) {
        case VideoEventType::subtitlesAdded:
            return "onSubtitlesAdded";
        case VideoEventType::subtitlesRender:
            return "onSubtitlesRender";
        case VideoEventType::subtitlesInit:
            return "onSubtitlesInit";
        case VideoEventType::subtitlesStart:
            return "onSubtitlesStart";
        case VideoEventType::subtitlesPause:
            return "onSubtitlesPause";
        case VideoEventType::subtitlesStop:
            return "onSubtitlesStop";
        case VideoEventType::onAudioNoDriver:
            return "onAudioNoDriver";
        case VideoEventType::onKestelLog:
            return "onKestelLog";
        case VideoEventType::onHDRStatus:
            return "onHDRStatus";
        case VideoEventType::onMediaInfoT3:
            return "onMediaInfoT3";
        case VideoEventType::onSubtitleLanguageDetected:
            return "onSubtitleLanguageDetected";
        default:
            return nullptr;
    }
}

}  // namespace

VideoPlayerController::VideoPlayerController(DataSourceType type, std::string dataSource,
                                             std::optional<StringMap> headers)
    : m_platform(VideoPlayerPlatform::instance()),
      m_sourceType(type),
      m_dataSource(std::move(dataSource)),
      m_headers(std::move(headers)) {}

VideoPlayerController::~VideoPlayerController() = default;

std::unique_ptr<VideoPlayerController> VideoPlayerController::network(std::string url,
                                                                      std::optional<StringMap> headers) {
    return std::unique_ptr<VideoPlayerController>(
        new VideoPlayerController(DataSourceType::network, std::move(url), std::move(headers)));
}

std::unique_ptr<VideoPlayerController> VideoPlayerController::file(const std::string& path) {
    std::string source;
    if (toolkit::isWindows())
        source = path;
    else if (!path.empty())
        source = QUrl::fromLocalFile(QString::fromStdString(path)).toString(QUrl::FullyEncoded).toStdString();
    return std::unique_ptr<VideoPlayerController>(
        new VideoPlayerController(DataSourceType::file, std::move(source), std::nullopt));
}

std::unique_ptr<VideoPlayerController> VideoPlayerController::asset(std::string name) {
    return std::unique_ptr<VideoPlayerController>(
        new VideoPlayerController(DataSourceType::asset, std::move(name), std::nullopt));
}

std::unique_ptr<VideoPlayerController> VideoPlayerController::vps() {
    return std::unique_ptr<VideoPlayerController>(
        new VideoPlayerController(DataSourceType::qorv, {}, std::nullopt));
}

// The new value is in place before anyone is told, so a listener that reads it sees the new state.
// Value listeners run first, and onPlayerValueUpdate follows with a copy of the value.
void VideoPlayerController::setValue(VideoPlayerValue value) {
    m_value = std::move(value);
    // A listener may remove itself or others while being told.
    const auto snapshot = m_listeners;
    // The count test skips a listener that an earlier one has just removed. One added during the
    // loop is not in the snapshot and waits for the next change.
    for (const auto& [id, listener] : snapshot)
        if (m_listeners.count(id)) listener();
    EventData data;
    data.set("value", m_value);
    send("onPlayerValueUpdate", std::move(data));
}

// The subscription may outlive the controller, hence the QPointer. Ids are not reused, so a late
// cancel cannot remove another listener.
toolkit::Subscription VideoPlayerController::addListener(Listener listener) {
    const auto id = m_nextListenerId++;
    m_listeners.emplace(id, std::move(listener));
    return toolkit::Subscription([self = QPointer<VideoPlayerController>(this), id] {
        if (self) self->m_listeners.erase(id);
    });
}

void VideoPlayerController::send(std::string eventId, std::optional<EventData> data) {
    sendEvent(VideoStateEvent{std::move(eventId), std::move(data)});
}

// Once the events are closed, further ones are dropped silently; value listeners are still called
// by setValue.
void VideoPlayerController::sendEvent(VideoStateEvent event) {
    if (!m_eventsClosed) m_events.add(std::move(event));
}

toolkit::Subscription VideoPlayerController::addVideoEventListener(EventListener onData) {
    return m_events.listen(std::move(onData));
}

void VideoPlayerController::closeEvents() {
    m_eventsClosed = true;
}

// The start has two stages, each with its own promise. m_creation settles once the engine has
// answered, well or badly, and is what dispose() waits for. m_initialization settles when an event
// reports the start or an error ends it, and is what the caller waits for. A failed creation
// throws before the second stage begins.
Task<void> VideoPlayerController::initialize() {
    const QPointer<VideoPlayerController> self(this);
    m_creation.emplace();
    DataSource source{m_sourceType};
    // An asset name travels in its own field; the other source types share the uri.
    if (m_sourceType == DataSourceType::asset)
        source.asset = m_dataSource;
    else
        source.uri = m_dataSource;
    if (m_sourceType == DataSourceType::network) source.headers = m_headers;
    if (m_value.videoSource) source.option = m_value.videoSource->options;

    Json reply;
    try {
        auto pending = m_platform.create(std::move(source));
        reply = co_await std::move(pending);
    } catch (...) {
        // Nothing was created: a dispose waiting on the creation must not wait forever.
        if (self) m_creation->complete();
        throw;
    }
    // The controller was deleted during the wait, so no member may be touched from here on.
    if (!self) throw toolkit::CancelledError();
    // The promise is completed on this path too, or a waiting dispose() would hang.
    if (!reply.is_object()) {
        m_creation->complete();
        throw toolkit::PlatformException("createFailed", "the engine gave no player");
    }
    // A reply without an integer id still counts as a created player, and m_textureId stays as it
    // was.
    if (const auto it = reply.find("textureId"); it != reply.end() && it->is_number_integer())
        m_textureId = it->get<std::int64_t>();
    m_created = true;
    m_creation->complete();

    // A new start is reported anew: a flag left from a failed start would keep this
    // one waiting for ever.
    m_initialization.emplace();
    m_initializationReported = false;
    auto initialized = m_initialization->future();
    // The promise and the cleared flag must be in place before subscribing, so that an event can
    // settle the start as soon as it arrives.
    m_eventSubscription = m_platform.videoEventsFor(
        m_textureId, [this](const VideoEvent& e) { onVideoEvent(e); },
        [this](std::exception_ptr error) { onVideoError(error); });
    m_extendSubscription =
        m_platform.extendEventsFor(m_textureId, [this](const VideoEvent& e) { onExtendEvent(e); });
    co_await std::move(initialized);
}

// Several events can end a start: initialized, an engine error or statistics. The first one
// completes the promise and the flag makes later ones harmless, as a promise is settled once.
void VideoPlayerController::reportInitialized() {
    if (m_initializationReported || !m_initialization) return;
    m_initializationReported = true;
    m_initialization->complete();
}

// Shares the flag with reportInitialized, so a start that was reported cannot fail afterwards, nor
// the other way round.
void VideoPlayerController::failInitialization(std::exception_ptr error) {
    if (m_initializationReported || !m_initialization) return;
    m_initializationReported = true;
    m_initialization->completeError(error);
}

// Where a case changes the value and also sends a named event, the value goes first, so that
// whoever receives the event reads the matching state. After disposal, events are ignored.
void VideoPlayerController::onVideoEvent(const VideoEvent& event) {
    if (m_isDisposed) return;
    const auto mapData = [&] { return EventData::fromJson(event.map.value_or(Json::object())); };
    switch (event.eventType) {
        case VideoEventType::initialized:
            toolkit::detach(handleInitialized(event));
            return;
        case VideoEventType::completed:
            // Polling stops before the position is set to the full duration, or to 0 if that is
            // unknown.
            m_positionTimer.cancel();
            setValue(change(
                {.completed = true, .isPlaying = false, .position = m_value.duration.value_or(Duration(0))}));
            send("onComplete");
            return;
        case VideoEventType::bufferingUpdate: {
            setValue(change({.buffered = event.buffered.value_or(std::vector<DurationRange>{})}));
            Json ranges = Json::array();
            // Each range becomes a pair of milliseconds: 0 to 5 s and 8 to 10 s give
            // [[0,5000],[8000,10000]].
            for (const auto& r : m_value.buffered)
                ranges.push_back(Json::array({inMilliseconds(r.start), inMilliseconds(r.end)}));
            EventData data;
            data.set("bufferRange", ranges);
            send("onBufferUpdate", std::move(data));
            return;
        }
        case VideoEventType::bufferingStart:
            // A finished video does not go back to buffering; play() clears the completed flag.
            if (m_value.completed) return;
            setValue(change({.isBuffering = true}));
            send("onBufferStart");
            return;
        case VideoEventType::bufferingEnd:
            setValue(change({.isBuffering = false}));
            send("onBufferEnd");
            return;
        case VideoEventType::firstFrame: {
            VideoPlayerValue::Changes c{.isFirstFrame = true};
            c.size = event.size;
            setValue(change(c));
            send("onFirstFrame", mapData());
            return;
        }
        case VideoEventType::bufferPercent: {
            const auto map = event.map.value_or(Json::object());
            const auto it = map.find("percent");
            // The value takes an integer percentage only, while the event passes on whatever came,
            // or null when the key is absent.
            if (it != map.end() && it->is_number_integer()) setValue(change({.percent = it->get<int>()}));
            EventData data;
            data.set("percent", it != map.end() ? *it : Json(nullptr));
            send("onBufferPercent", std::move(data));
            return;
        }
        // This ends the wait in initialize() without an exception; the details travel in the
        // onError event. Errors of the event stream go to onVideoError instead, which makes
        // initialize() throw.
        case VideoEventType::onError:
            send("onError", mapData());
            reportInitialized();
            return;
        case VideoEventType::onStat:
            reportInitialized();
            return;
        case VideoEventType::onStart:
        case VideoEventType::onPause:
        case VideoEventType::unknown:
        case VideoEventType::onDestroy:
            return;
        default:
            // An event that came without a map is relayed with no data, not with an empty set of
            // it.
            if (const char* name = relayedName(event.eventType))
                send(name, event.map ? std::optional<EventData>(mapData()) : std::nullopt);
            return;
    }
}

void VideoPlayerController::onVideoError(std::exception_ptr error) {
    if (m_isDisposed) return;
    const auto text = errorText(error);
    qCWarning(lcKitPlayer) << "player" << textureIdText(m_textureId).c_str()
                           << "event error:" << QString::fromStdString(toolkit::redact(text));
    m_positionTimer.cancel();
    // The value is built from the error text alone, not through change(), so the earlier state is
    // not carried over.
    setValue(VideoPlayerValue::erroneous(text));
    // Neither an engine error nor a malformed event will be followed by "initialized":
    // whoever waits for the player to initialise is told instead of waiting for ever.
    failInitialization(error);
}

// Takes the event by value because it runs detached and outlives the reference given to
// onVideoEvent. It fetches the metadata, fills the value, reports the start and then sends the
// stored settings to the engine. onInit goes out last.
Task<void> VideoPlayerController::handleInitialized(VideoEvent event) {
    const QPointer<VideoPlayerController> self(this);
    bool firstFrameCallback = m_value.needFristFrameCallback;
    if (event.map)
        if (const auto it = event.map->find("needFristFrameCallback");
            it != event.map->end() && it->is_boolean())
            firstFrameCallback = it->get<bool>();
    std::optional<std::string> meta;
    try {
        // Metadata is optional: if the request fails, this is logged and the start goes on without
        // it.
        meta = co_await metaData();
    } catch (...) {
        toolkit::rethrowIfOwnerGone();
        qCWarning(lcKitPlayer) << "metadata unavailable";
    }
    // The wait above may have seen the controller deleted or disposed; self must be tested first,
    // since m_isDisposed is a member.
    if (!self || m_isDisposed) co_return;
    VideoPlayerValue::Changes c{.duration = event.duration, .needFristFrameCallback = firstFrameCallback};
    c.size = event.size;
    c.metaData = meta;
    setValue(change(c));
    // Reported after setValue, so that whoever awaited initialize() finds duration, size and
    // metadata in the value.
    reportInitialized();
    if (m_value.videoSource) {
        // Awaited, unlike the settings below, so that both options are through before the seek to
        // the start position is sent.
        co_await enablePreciseSeek(true);
        if (!self || m_isDisposed) co_return;
    }
    toolkit::detach(setLooping(false));
    toolkit::detach(setVolume(m_value.volume));
    toolkit::detach(
        m_platform.setMute(m_textureId, m_value.videoSource && m_value.videoSource->mute.value_or(false)));
    sendSpeed();
    // The start is in seconds, and seekTo limits it to the duration: 90 in a 60 s video seeks to
    // 60 s.
    if (m_value.videoSource && m_value.videoSource->start > 0)
        toolkit::detach(seekTo(seconds(m_value.videoSource->start)));
    send("onInit", EventData::fromJson(event.map.value_or(Json::object())));
}

// The wish to play is recorded first and applyPlayPause then acts on it. Before the player is
// initialised, the value changes but the engine is not called.
Task<void> VideoPlayerController::play() {
    setValue(change({.completed = false, .isPlayed = true, .isPlaying = true}));
    co_await applyPlayPause();
}

Task<void> VideoPlayerController::pause() {
    setValue(change({.isPlaying = false}));
    co_await applyPlayPause();
}

// Brings the engine in line with isPlaying. onPause is sent before the engine is asked, whereas
// onStart waits for its answer to play, and the position is polled from then on.
Task<void> VideoPlayerController::applyPlayPause() {
    if (!m_value.initialized() || m_isDisposed) co_return;
    const QPointer<VideoPlayerController> self(this);
    if (!m_value.isPlaying) {
        send("onPause");
        m_positionTimer.cancel();
        co_await m_platform.pause(m_textureId);
        co_return;
    }
    // Progress is reported at once unless the video is about to end: at 9600 of 10000 ms 400 are
    // left and the event goes out, at 9700 exactly 300 are left and it does not. Reading the
    // duration relies on the initialized() test above.
    if (*m_value.duration - m_value.position > kProgressMargin)
        send("onProgressUpdate", progressData(m_value));
    co_await m_platform.play(m_textureId);
    if (!self || m_isDisposed) co_return;
    EventData data;
    // The key holds the whole VideoPlayerValue, so a reader must ask EventData for that type.
    data.set("videoSource", m_value);
    send("onStart", std::move(data));
    startPositionTimer();
}

void VideoPlayerController::startPositionTimer() {
    m_positionTimer = toolkit::Timer::periodic(kPositionPollMs, this, [this] { toolkit::detach(tick()); });
}

// Asks the engine for the position and publishes it. A failed or empty answer leaves the last
// position standing, and both disposed checks stop the timer.
Task<void> VideoPlayerController::tick() {
    if (m_isDisposed) {
        m_positionTimer.cancel();
        co_return;
    }
    const QPointer<VideoPlayerController> self(this);
    std::optional<Duration> at;
    try {
        at = co_await position();
    } catch (...) {
        co_return;  // the next tick asks again
    }
    // The controller may be gone after the wait, and the timer is its member, so this test
    // precedes the disposed one.
    if (!self) co_return;
    if (m_isDisposed) {
        m_positionTimer.cancel();
        co_return;
    }
    if (!at) co_return;
    setValue(change({.position = *at}));
    send("onProgressUpdate", progressData(m_value));
}

// Does nothing while the duration is unknown, as there is no upper limit to clamp to. In a 60 s
// video, -5 s becomes 0 and 75 s becomes 60 s. The value takes the new position once the engine
// has answered, so a failed seek leaves it unchanged.
Task<void> VideoPlayerController::seekTo(Duration target) {
    if (m_isDisposed || !m_value.duration) co_return;
    const auto clamped = std::clamp(target, Duration(0), *m_value.duration);
    const QPointer<VideoPlayerController> self(this);
    co_await m_platform.seekTo(m_textureId, clamped);
    if (!self) co_return;
    setValue(change({.position = clamped}));
}

Task<std::optional<Duration>> VideoPlayerController::position() {
    if (m_isDisposed) co_return std::nullopt;
    auto pending = m_platform.getPosition(m_textureId);
    co_return co_await std::move(pending);
}

Task<std::optional<std::string>> VideoPlayerController::metaData() {
    if (m_isDisposed) co_return std::nullopt;
    auto pending = m_platform.getMetaData(m_textureId);
    co_return co_await std::move(pending);
}

// The volume is kept within 0 to 10, so 12 is stored as 10. Set before the start, it stays in the
// value until handleInitialized sends it.
Task<void> VideoPlayerController::setVolume(double volume) {
    setValue(change({.volume = std::clamp(volume, 0.0, 10.0)}));
    if (m_value.initialized() && !m_isDisposed) co_await m_platform.setVolume(m_textureId, m_value.volume);
}

// Without a texture the speed is stored and announced only; handleInitialized sends it to the
// engine later.
Task<void> VideoPlayerController::setSpeed(VideoPlaySpeed speed) {
    setValue(change({.speed = speed}));
    EventData data;
    data.set("speed", Json(speed.speed));
    send("onSpeedChange", std::move(data));
    sendSpeed();
    co_return;
}

void VideoPlayerController::sendSpeed() {
    if (!m_textureId) return;
    // The engine gets the speed as text with a fractional digit: 2 is sent as "2.0".
    sendOption("rw.instance.set_playback_speed", decimalText(m_value.speed.speed));
}

Task<void> VideoPlayerController::setLooping(bool looping) {
    setValue(change({.isLooping = looping}));
    if (m_value.initialized() && !m_isDisposed) co_await m_platform.setLooping(m_textureId, false);
}

Task<void> VideoPlayerController::mute() {
    // The change is stored in a copy of the source, so one is required; the throw comes before any
    // event or engine call.
    if (!m_value.videoSource) throw toolkit::TypeError("mute needs a source in the player value");
    setValue(change({.videoSource = m_value.videoSource->copyWith(false)}));
    send("onUnMute");
    co_await m_platform.setMute(m_textureId, false);
}

Task<void> VideoPlayerController::enablePreciseSeek(bool enable) {
    if (!m_value.initialized() || m_isDisposed) co_return;
    const QPointer<VideoPlayerController> self(this);
    const std::string flag = enable ? "1" : "0";
    co_await m_platform.setOption(m_textureId, "rw.instance.precise_seek", flag);
    // The second option reads the controller's members again, so it must still exist after the
    // first wait.
    if (!self) co_return;
    co_await m_platform.setOption(m_textureId, "rw.instance.enable_precise_seek", flag);
}

// Detached: the caller neither waits for the engine nor learns whether the option was accepted.
void VideoPlayerController::sendOption(std::string key, std::string value) {
    toolkit::detach(m_platform.setOption(m_textureId, std::move(key), std::move(value)));
}

void VideoPlayerController::selectSubtitles(int track) {
    sendOption("rw.instance.select_subtitle", std::to_string(track));
}

void VideoPlayerController::addSubtitles(const std::string& subtitle) {
    sendOption("rw.instance.add_subtitle", subtitle);
}

// The source is stored for later use: initialize() reads its options, handleInitialized() its mute
// flag and start. It must be set before those run to have an effect there.
void VideoPlayerController::updateConfig(const VideoSource& source) {
    if (m_isDisposed) return;
    setValue(change({.isLooping = false, .videoSource = source}));
    toolkit::detach(setLooping(false));
}

// Option "1" enters full screen, "2" does so with keepMode, and "0" leaves it. Without a texture
// the value and the event still change, but no option is sent.
void VideoPlayerController::enterFullScreen(bool keepMode) {
    if (m_textureId) sendOption("rw.instance.full_screen", keepMode ? "2" : "1");
    setValue(change({.fullScreen = true}));
    send("onEnterFullScreen");
}

void VideoPlayerController::exitFullScreen() {
    if (m_textureId) sendOption("rw.instance.full_screen", "0");
    setValue(change({.fullScreen = false}));
    send("onExitFullScreen");
}

Task<std::optional<bool>> VideoPlayerController::setOrientationPortrait() {
    auto pending = m_platform.setOrientationPortrait(m_textureId);
    co_return co_await std::move(pending);
}

Task<bool> VideoPlayerController::setOrientationLandscape() {
    auto pending = m_platform.setOrientationLandscape(m_textureId);
    co_return co_await std::move(pending);
}

void VideoPlayerController::releaseExtendChannel() {
    toolkit::detach(m_platform.releaseExtendChannel(m_textureId));
}

// Ends the event stream after the player's last report. Statistics are sent on as the final event,
// then the stream is closed and the extend channel released. If onDestroy comes first, the
// statistics get one more second to arrive before the same clean-up runs without them. There is no
// disposed test here, since these events may follow dispose().
void VideoPlayerController::onExtendEvent(const VideoEvent& event) {
    if (event.eventType == VideoEventType::onStat) {
        qCDebug(lcKitPlayer) << "player" << textureIdText(m_textureId).c_str() << "statistics";
        auto data = EventData::fromJson(event.map.value_or(Json::object()));
        // The player's value is added only if the engine's map has no such key of its own.
        if (!data.contains("videoSource")) data.set("videoSource", m_value);
        send("onStat", std::move(data));
        // Must follow the send above, which would otherwise be dropped.
        closeEvents();
        // On Windows and macOS the subscription is left in place at this point.
        if (!toolkit::isWindows() && !toolkit::isMacOS()) m_extendSubscription.cancel();
        releaseExtendChannel();
        m_extendReleased = true;
    } else if (event.eventType == VideoEventType::onDestroy) {
        qCDebug(lcKitPlayer) << "player" << textureIdText(m_textureId).c_str() << "destroyed";
        if (m_extendReleased) return;
        m_releaseTimer = toolkit::Timer::singleShot(1000, this, [this] {
            // Tested again because the statistics may have come, and released the channel, during
            // the second.
            if (m_extendReleased) return;
            closeEvents();
            m_extendSubscription.cancel();
            releaseExtendChannel();
        });
    }
}

// Makes a waiting initialize() throw CancelledError. The native player is untouched, so dispose()
// is still needed.
void VideoPlayerController::abandon() {
    failInitialization(std::make_exception_ptr(toolkit::CancelledError()));
}

// Waits for a pending creation, tells the listeners, then marks the controller disposed, stops the
// timer, cancels a waiting start and releases the native player. The engine call comes last, as
// the controller may be deleted while it runs.
Task<void> VideoPlayerController::dispose() {
    const QPointer<VideoPlayerController> self(this);
    if (m_creation) {
        // Without this wait, a player that the engine is still creating would have no known id and
        // could not be released.
        co_await m_creation->future();
        if (!self) co_return;
    }
    // Tested after the wait, because two calls may have waited together and the second must not
    // release the player again.
    if (m_isDisposed) co_return;
    if (!m_created) {
        // No native player exists (never created, or its creation failed).
        m_isDisposed = true;
        // Assigned directly, not through setValue, so neither listeners nor events report it.
        m_value = VideoPlayerValue();
        m_listeners.clear();
        failInitialization(std::make_exception_ptr(toolkit::CancelledError()));
        co_return;
    }
    m_initializationReported = false;
    // Listeners and onDestroy receivers are told while m_isDisposed is still false.
    setValue(change({.disposed = true}));
    send("onDestroy");
    m_isDisposed = true;
    m_positionTimer.cancel();
    // A start still waiting for "initialized" will not get it now.
    if (m_initialization && !m_initialization->isCompleted())
        m_initialization->completeError(std::make_exception_ptr(toolkit::CancelledError()));
    // The extend subscription is kept on purpose of order: onExtendEvent still has to receive the
    // statistics or onDestroy and release the channel.
    m_eventSubscription.cancel();
    co_await m_platform.dispose(m_textureId);
}

}  // namespace vell
