#pragma once

#include <QWidget>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>

#include "toolkit/async/subscription.h"
#include "toolkit/async/task.h"
#include "toolkit/channels/method_channel.h"
#include "toolkit/json/json.h"
#include "vell_video_plugin/api/data_source.h"
#include "vell_video_plugin/api/video_event.h"

namespace vell {

using toolkit::Task;
using TextureId = std::optional<std::int64_t>;

inline constexpr const char* kVideoPlayerChannel = "flutter.io/vellVideoPlayer";
inline constexpr const char* kVideoEventsPrefix = "flutter.io/videoPlayer/videoEvents";
inline constexpr const char* kExtendEventsPrefix = "flutter.io/videoPlayer/extendEvents";

// The texture id as the event channel names carry it: decimal, or "null" without one.
std::string textureIdText(TextureId textureId);

// The client side of the engine's channels. Stateless: every per-player call names
// its player by texture id.
class VideoPlayerPlatform {
public:
    using OnEvent = std::function<void(const VideoEvent&)>;
    using OnError = std::function<void(std::exception_ptr)>;

    VideoPlayerPlatform();
    VideoPlayerPlatform(const VideoPlayerPlatform&) = delete;
    VideoPlayerPlatform& operator=(const VideoPlayerPlatform&) = delete;

    static VideoPlayerPlatform& instance();

    [[nodiscard]] Task<void> init(std::string kestelPath);
    // The reply map; its "textureId" names the new player.
    [[nodiscard]] Task<toolkit::Json> create(DataSource source);
    [[nodiscard]] Task<void> dispose(TextureId textureId);
    [[nodiscard]] Task<void> play(TextureId textureId);
    [[nodiscard]] Task<void> pause(TextureId textureId);
    [[nodiscard]] Task<Duration> getPosition(TextureId textureId);
    [[nodiscard]] Task<void> seekTo(TextureId textureId, Duration position);
    [[nodiscard]] Task<void> setVolume(TextureId textureId, double volume);
    [[nodiscard]] Task<void> setMute(TextureId textureId, bool mute);
    [[nodiscard]] Task<void> setLooping(TextureId textureId, bool looping);
    [[nodiscard]] Task<void> setSpeedRate(TextureId textureId, std::optional<double> speed);
    [[nodiscard]] Task<void> setOption(TextureId textureId, std::string key, std::string value);
    [[nodiscard]] Task<std::string> getOption(TextureId textureId, std::string key);
    [[nodiscard]] Task<void> setGlobalOption(std::string key, std::string value);
    [[nodiscard]] Task<std::string> getMetaData(TextureId textureId);
    [[nodiscard]] Task<bool> getCurrentVideoFrame(TextureId textureId, std::string filePath);
    [[nodiscard]] Task<void> releaseExtendChannel(TextureId textureId);
    [[nodiscard]] Task<std::optional<bool>> setOrientationPortrait(TextureId textureId);
    [[nodiscard]] Task<bool> setOrientationLandscape(TextureId textureId);
    [[nodiscard]] Task<void> setSystemBar(bool show);
    // Each answers nothing when the engine gives no number.
    [[nodiscard]] Task<std::optional<double>> getWinCurrentBrightness();
    [[nodiscard]] Task<std::optional<double>> getCurrentVolumePercent();
    [[nodiscard]] Task<void> setBrightness(double percent);
    [[nodiscard]] Task<void> setSystemVolume(double percent);

    static bool isDesktop();
    // The view that paints the player's texture.
    QWidget* buildView(std::int64_t textureId, QWidget* parent = nullptr) const;

    // Decoded player events; a malformed event arrives on the error path.
    toolkit::Subscription videoEventsFor(TextureId textureId, OnEvent onEvent, OnError onError) const;
    toolkit::Subscription extendEventsFor(TextureId textureId, OnEvent onEvent, OnError onError = {}) const;

private:
    [[nodiscard]] Task<toolkit::Json> call(const char* method, toolkit::Json arguments = nullptr);
    toolkit::MethodChannel m_channel;
};

}  // namespace vell
