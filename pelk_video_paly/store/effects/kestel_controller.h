#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "pelk_video_paly/store/effects/kestel_engine.h"
#include "pelk_video_paly/store/effects/play_info.h"
#include "vell_video_plugin/core/duration.h"

namespace vell {
class ZentaPlayerController;
}

namespace pelk {

class KestelController;

// Told when the engine has prepared a source, before the bus hears "onInit".
class InternelPlayCoreEventCallback {
public:
    virtual ~InternelPlayCoreEventCallback() = default;
    virtual void onPlayerPreread(KestelController& controller) = 0;
};

// The one place where playback control touches the player kit: creates the engine
// player, replaces its source, forwards controls and options, and re-publishes every
// engine event on the event bus under its own name.
class KestelController : public KestelEngine {
public:
    KestelController();
    ~KestelController() override;
    static KestelController& instance();

    // Absent until the first creation; a destroyed player stays here until the next.
    // The only owner of the engine player: a creation that replaces a live one
    // destroys it, so that the window never holds two.
    std::shared_ptr<vell::ZentaPlayerController> playerController;
    InternelPlayCoreEventCallback* eventCallback = nullptr;
    // Instance options set while no player exists, for the next creation.
    KestelOptions pendingOptions;

    // Nothing is created without play information or with an empty address, nor by a
    // creation that a newer one overtook while it waited (then: no player).
    [[nodiscard]] toolkit::Task<std::shared_ptr<vell::ZentaPlayerController>> createVideo(
        MediaSource source, KestelOptions options, std::optional<PlayInfo> playInfo);
    // Loads the audio file and its play list, then creates the player for it; the
    // player as it was when the file could not be loaded. Headers follow the file's
    // own address.
    [[nodiscard]] toolkit::Task<std::shared_ptr<vell::ZentaPlayerController>> createAudio(
        MediaSource source, KestelOptions options);
    [[nodiscard]] toolkit::Task<std::shared_ptr<vell::ZentaPlayerController>> create(
        bool autoPlay, KestelOptions headers, bool isLocal, KestelOptions options, std::optional<int> start,
        std::string url);
    // Requires a player.
    [[nodiscard]] toolkit::Task<void> setDataSource(std::string url, MediaSource source,
                                                    KestelOptions headers, KestelOptions options,
                                                    bool autoPlay = true, bool isPosition = true, int pos = 0,
                                                    std::string title = "") override;

    void bridgeVideoStart(const MediaSource& source);

    // Volume on the user's scale (0–200).
    void setVolume(double volume);
    void setSpeed(double speed);
    void seekTo(int seconds);
    vell::Duration getPosition() const;
    vell::Duration getDuration() const;
    void play();
    void pause();
    void setMute();
    // Toggles play and pause, at most once per 300 ms.
    void smartPlay();
    [[nodiscard]] toolkit::Task<void> destroy();

    [[nodiscard]] toolkit::Task<void> setOption(std::string key, std::string value) override;
    [[nodiscard]] toolkit::Task<std::string> getOption(std::string key);
    [[nodiscard]] toolkit::Task<void> setGlobalOption(std::string key, std::string value) override;
    [[nodiscard]] toolkit::Task<void> setSubtitleTimeOffset(std::int64_t offsetMs);
    void selectSubtitle(int track);
    // False when the subtitle was refused: only its own text or a file of the subtitle
    // cache reaches the engine.
    [[nodiscard]] bool addSubtitle(const std::string& subtitle);
    std::string getMetaData() const;
    [[nodiscard]] toolkit::Task<bool> getCurrentVideoFrame(std::string filePath);
    [[nodiscard]] toolkit::Task<void> pruneCacheOnPlay();
    [[nodiscard]] toolkit::Task<void> initKestelCachePath();
    [[nodiscard]] toolkit::Task<void> initCaptureDir();

private:
    [[nodiscard]] toolkit::Task<void> kestelInitialization();
    void observe(vell::ZentaPlayerController& player);
    void listenConnectivityOnce();
    void bridgeReporting();
    std::optional<std::int64_t> textureId() const;
    void requirePlayer(const char* operation) const;

    // Counts creations, so that one overtaken while it waits makes nothing.
    std::uint64_t m_creationGeneration = 0;
    // Expires with the adapter: a creation that waited checks it before going on.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
    bool m_connectivityListened = false;
};

inline KestelController& kestelController() {
    return KestelController::instance();
}

}  // namespace pelk
