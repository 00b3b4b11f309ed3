#pragma once

#include <QColor>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/channels/event_sink.h"
#include "toolkit/channels/method_channel.h"
#include "toolkit/json/json.h"
#include "toolkit/time/clock.h"

namespace plugins {

// What the next created player plays.
struct SimMedia {
    std::int64_t durationMs = 60000;
    int width = 1920;
    int height = 1080;
    std::string metaData = R"({"format":"sim"})";
};

// A deterministic playback engine behind the engine's channels. Time is the current
// toolkit::Clock: a playing player's position moves with it at the player's speed.
// Tests script it (failures, delays, raw events, the end of the media) and read back
// what it was sent.
class SimEngine {
public:
    struct Player {
        std::int64_t textureId = 0;
        toolkit::Json createArgs;
        std::string uri;
        std::string localPath;  // decoded from a file URL
        std::map<std::string, std::string> options;
        bool playing = false;
        bool disposed = false;
        bool extendReleased = false;
        bool mute = false;
        bool looping = false;
        double volume = 1.0;
        double speed = 1.0;
        std::int64_t durationMs = 0;
        SimMedia media;
        // Position at `baseAtMs`; while playing it grows from there.
        std::int64_t baseMs = 0;
        std::int64_t baseAtMs = 0;
        std::int64_t playedMs = 0;
        bool initializedSent = false;
        bool firstFrameSent = false;
        // The position of the frame last published to the player's texture.
        std::optional<std::int64_t> framePositionMs;
        toolkit::EventSink videoSink;
        toolkit::EventSink extendSink;
        toolkit::ScopedTimer loadTimer;
        toolkit::ScopedTimer endTimer;
        // Subtitles added so far; the engine numbers them from 1.
        std::int64_t addedSubtitles = 0;
    };

    SimEngine();
    ~SimEngine();
    SimEngine(const SimEngine&) = delete;
    SimEngine& operator=(const SimEngine&) = delete;

    // Scripting.
    void setMedia(SimMedia media) { m_media = std::move(media); }
    // Time from a player's event stream being listened to until "initialized".
    void setLoadDelay(std::int64_t ms) { m_loadDelayMs = ms; }
    // Whether a disposed player reports its statistics before its destroy notice.
    void setSendsStatistics(bool sends) { m_sendsStatistics = sends; }
    // Whether added subtitles are answered (tests that answer by hand turn it off).
    void setAnswersSubtitleAdds(bool answers) { m_answersSubtitleAdds = answers; }
    // The next `times` calls of `method` fail with a PlatformException of `code`.
    void failCall(const std::string& method, std::string code, int times = 1);
    // Every call of `method` answers `ms` later on the clock.
    void delayCall(const std::string& method, std::int64_t ms);
    // What "getCurrentVolumePercent" and "getWinCurrentBrightness" answer (0.5 each
    // unless set; null answers no number).
    void setSystemLevels(toolkit::Json volume, toolkit::Json brightness) {
        m_volumeLevel = std::move(volume);
        m_brightnessLevel = std::move(brightness);
    }
    // Sends anything at all on a player's event channel, well-formed or not.
    void sendEvent(std::int64_t textureId, toolkit::Json event);
    void sendExtendEvent(std::int64_t textureId, toolkit::Json event);
    void sendError(std::int64_t textureId, std::string code, std::string message);
    // Moves playback to the end of the media at once.
    void reachEnd(std::int64_t textureId);

    // Read back.
    const Player* player(std::int64_t textureId) const;
    std::int64_t positionMs(std::int64_t textureId) const;
    std::optional<std::int64_t> lastTextureId() const;
    // Players created and not disposed since the engine started.
    std::size_t livePlayers() const;
    const std::map<std::string, std::string>& globalOptions() const { return m_globalOptions; }
    const std::vector<toolkit::MethodCall>& calls() const { return m_calls; }
    std::vector<toolkit::MethodCall> callsOf(const std::string& method) const;
    const std::string& kestelPath() const { return m_kestelPath; }

    // The colour of every pixel of the frame shown at a position: a test that grabs a
    // view can tell which frame it painted.
    static QColor frameColourAt(std::int64_t positionMs);
    static constexpr int kFrameWidth = 16;
    static constexpr int kFrameHeight = 9;

private:
    [[nodiscard]] toolkit::Task<toolkit::Json> handle(toolkit::MethodCall call);
    toolkit::Json answer(const toolkit::MethodCall& call);
    Player& require(const toolkit::Json& args);
    toolkit::Json create(const toolkit::Json& args);
    void listenVideo(std::int64_t textureId, toolkit::EventSink sink);
    void sendInitialized(Player& p);
    void setPlaying(Player& p, bool playing);
    void rebase(Player& p);
    void armEnd(Player& p);
    void finish(Player& p);
    void dispose(Player& p);
    std::int64_t positionOf(const Player& p) const;
    bool captureFrame(const Player& p, const std::string& path) const;
    // Leaves the frame of the current position in the player's texture, once per position.
    void publishFrame(Player& p);

    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    toolkit::MethodChannel m_channel;
    SimMedia m_media;
    std::int64_t m_loadDelayMs = 100;
    bool m_sendsStatistics = true;
    bool m_answersSubtitleAdds = true;
    std::map<std::int64_t, std::unique_ptr<Player>> m_players;
    std::map<std::string, std::string> m_globalOptions;
    std::map<std::string, std::pair<std::string, int>> m_failures;
    std::map<std::string, std::int64_t> m_delays;
    std::vector<toolkit::MethodCall> m_calls;
    std::string m_kestelPath;
    toolkit::Json m_volumeLevel = 0.5;
    toolkit::Json m_brightnessLevel = 0.5;
};

}  // namespace plugins
