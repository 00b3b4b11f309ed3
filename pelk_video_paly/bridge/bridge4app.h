#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "pelk_video_paly/bridge/bridge.h"
#include "pelk_video_paly/store/audio_state.h"
#include "pelk_video_paly/store/video_state.h"

namespace pelk {

// The window's catalogue of requests to the desktop shell. The statistics, logging
// and parameter calls do not wait for the shell's reply.
class Bridge4app {
public:
    // The window's own broadcasts to the shell.
    static constexpr const char* ON_FLUTTER_WINDOW_VIDEO_SHOW = "ON_FLUTTER_WINDOW_VIDEO_SHOW";
    static constexpr const char* ON_FLUTTER_WINDOW_AUDIO_SHOW = "ON_FLUTTER_WINDOW_AUDIO_SHOW";
    static constexpr const char* ON_FLUTTER_WINDOW_VIDEO_CLOSE = "ON_FLUTTER_WINDOW_VIDEO_CLOSE";
    static constexpr const char* ON_FLUTTER_WINDOW_AUDIO_CLOSE = "ON_FLUTTER_WINDOW_AUDIO_CLOSE";
    static constexpr const char* ON_FLUTTER_WINDOW_FOCUS = "ON_FLUTTER_WINDOW_FOCUS";
    static constexpr const char* ON_FLUTTER_WINDOW_BLUR = "ON_FLUTTER_WINDOW_BLUR";

    static Bridge4app& instance();
    Bridge4app();

    void factSetup();
    void event(const std::string& arg1, Json data = nullptr);
    void click(const std::string& arg1, Json data);
    void exposure(const std::string& arg1, Json data);
    void pageview(const std::string& pageName, Json data);
    void others(const std::string& eventId, const std::string& arg1, Json data);
    void baseParams(Json params);
    void addCrashExtraParameter(const std::string& key, const std::string& value);
    void ulog(const std::string& text);
    // Sends the shell's name for a player event; a name outside the table sends nothing.
    void onPlayerEvent(const std::string& name, Json params);

    // The replies' data; `path` is the directory.
    [[nodiscard]] toolkit::Task<Json> getAppPath();
    // `str` is the cookie text.
    [[nodiscard]] toolkit::Task<Json> getCookies();
    // Fails with toolkit::TypeError when the reply's data is not a map.
    [[nodiscard]] toolkit::Task<Json> getUserInfo();

    // Requests that make the shell's main window act; each completes with the reply.
    [[nodiscard]] toolkit::Task<void> openPay(std::string entry, bool buyZVIP = false);
    [[nodiscard]] toolkit::Task<void> openPdirDirectory(std::optional<std::string> fid,
                                                        std::optional<std::string> dirFid,
                                                        std::optional<std::string> pdirName = std::nullopt);
    [[nodiscard]] toolkit::Task<void> openAIProtocol();
    [[nodiscard]] toolkit::Task<void> openSeriesDir(std::string firstFid, std::string pdirFid,
                                                    std::string seriesId, std::string source);
    [[nodiscard]] toolkit::Task<void> openDirectory(std::string dirFid);
    [[nodiscard]] toolkit::Task<void> downloadVideo(std::string fid, std::string fileName, std::int64_t size,
                                                    std::string thumbnail);
    [[nodiscard]] toolkit::Task<void> deleteVideo(std::string fid);
    [[nodiscard]] toolkit::Task<void> shareVideo(std::string fid, std::string fileName,
                                                 std::string formatType);

    // Parameter maps of the player events.
    static Json getVideoParams(const VideoState& state);
    static Json getAudioParams(const AudioState& state);

private:
    [[nodiscard]] static toolkit::Task<void> evokeMainWindow(Json data);

    std::map<std::string, std::string> m_playerEventNames;

    // A failed reply to a call nobody waits for goes to the uncaught-error handler.
    static void send(const std::string& event, Json data);
};

inline Bridge4app& bridge4app() {
    return Bridge4app::instance();
}

}  // namespace pelk
