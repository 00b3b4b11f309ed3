#pragma once

#include <QObject>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "toolkit/async/broadcast.h"
#include "toolkit/async/completer.h"
#include "toolkit/async/subscription.h"
#include "toolkit/time/clock.h"
#include "vell_video_plugin/api/video_player_platform.h"
#include "vell_video_plugin/core/event_data.h"
#include "vell_video_plugin/model/video_player_value.h"

namespace vell {

// Drives one native player through the engine channels. Its state is one value
// record, replaced on every change; its observers get the player's events.
class VideoPlayerController : public QObject {
    Q_OBJECT
public:
    using Listener = std::function<void()>;
    using EventListener = std::function<void(const VideoStateEvent&)>;

    static std::unique_ptr<VideoPlayerController> network(std::string url,
                                                          std::optional<StringMap> headers = {});
    // The path becomes a file URL with every character a URL cannot carry encoded
    // (spaces, '#', '%', non-ASCII), except on Windows, whose engine takes the path.
    static std::unique_ptr<VideoPlayerController> file(const std::string& path);
    static std::unique_ptr<VideoPlayerController> asset(std::string name);
    static std::unique_ptr<VideoPlayerController> vps();
    ~VideoPlayerController() override;

    const VideoPlayerValue& value() const { return m_value; }
    // Tells the value's listeners, then sends "onPlayerValueUpdate".
    void setValue(VideoPlayerValue value);
    toolkit::Subscription addListener(Listener listener);

    const std::string& dataSource() const { return m_dataSource; }
    DataSourceType dataSourceType() const { return m_sourceType; }
    TextureId textureId() const { return m_textureId; }
    bool isDisposed() const { return m_isDisposed; }

    [[nodiscard]] Task<void> initialize();
    [[nodiscard]] Task<void> play();
    [[nodiscard]] Task<void> pause();
    [[nodiscard]] Task<void> seekTo(Duration position);
    [[nodiscard]] Task<std::optional<Duration>> position();
    [[nodiscard]] Task<std::optional<std::string>> metaData();
    [[nodiscard]] Task<void> setVolume(double volume);
    [[nodiscard]] Task<void> setSpeed(VideoPlaySpeed speed);
    [[nodiscard]] Task<void> setLooping(bool looping);
    // Turns the sound back on; fails when the value has no source.
    [[nodiscard]] Task<void> mute();
    [[nodiscard]] Task<void> enablePreciseSeek(bool enable);
    void selectSubtitles(int track);
    void addSubtitles(const std::string& subtitle);
    void updateConfig(const VideoSource& source);
    void enterFullScreen(bool keepMode = false);
    void exitFullScreen();
    [[nodiscard]] Task<std::optional<bool>> setOrientationPortrait();
    [[nodiscard]] Task<bool> setOrientationLandscape();

    void sendEvent(VideoStateEvent event);
    toolkit::Subscription addVideoEventListener(EventListener onData);
    bool eventsClosed() const { return m_eventsClosed; }

    [[nodiscard]] Task<void> dispose();
    // Its owner goes away without disposing it (the process ends): a start still waiting
    // for the engine ends as cancelled, so that the start lets go of this controller.
    void abandon();

private:
    VideoPlayerController(DataSourceType type, std::string dataSource, std::optional<StringMap> headers);

    void onVideoEvent(const VideoEvent& event);
    void onVideoError(std::exception_ptr error);
    void onExtendEvent(const VideoEvent& event);
    [[nodiscard]] Task<void> handleInitialized(VideoEvent event);
    [[nodiscard]] Task<void> applyPlayPause();
    [[nodiscard]] Task<void> tick();
    void reportInitialized();
    void failInitialization(std::exception_ptr error);
    void startPositionTimer();
    void sendSpeed();
    void sendOption(std::string key, std::string value);
    void closeEvents();
    void releaseExtendChannel();
    void send(std::string eventId, std::optional<EventData> data = std::nullopt);
    VideoPlayerValue change(const VideoPlayerValue::Changes& c) const { return m_value.copyWith(c); }

    VideoPlayerPlatform& m_platform;
    VideoPlayerValue m_value;
    DataSourceType m_sourceType;
    std::string m_dataSource;
    std::optional<StringMap> m_headers;
    TextureId m_textureId;
    bool m_isDisposed = false;
    bool m_created = false;
    std::optional<toolkit::Completer<void>> m_creation;
    std::optional<toolkit::Completer<void>> m_initialization;
    bool m_initializationReported = false;
    bool m_extendReleased = false;
    toolkit::Subscription m_eventSubscription;
    toolkit::Subscription m_extendSubscription;
    toolkit::ScopedTimer m_positionTimer;
    toolkit::ScopedTimer m_releaseTimer;
    toolkit::Broadcast<VideoStateEvent> m_events;
    bool m_eventsClosed = false;
    std::uint64_t m_nextListenerId = 1;
    std::map<std::uint64_t, Listener> m_listeners;
};

}  // namespace vell
