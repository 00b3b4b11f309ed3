#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pelk_video_paly/apis/cloud_api.h"
#include "pelk_video_paly/model/clarity_data.h"
#include "pelk_video_paly/store/effects/kestel_controller.h"
#include "pelk_video_paly/store/effects/play_info_host.h"
#include "pelk_video_paly/store/effects/video_manager_event_observer.h"
#include "pelk_video_paly/store/effects/video_user_setting_manager.h"
#include "pelk_video_paly/store/video_state.h"
#include "pelk_video_paly/store/window_state.h"
#include "vell_video_plugin/core/event_data.h"
#include "vell_video_plugin/model/video_player_value.h"

namespace pelk {

// The one playback controller of the video window: holds what the window plays,
// loads play information before every start, creates the engine player through the
// engine adapter, switches to another video in place, forwards the player's
// lifecycle to the shell and tells its observers what happens. One per process.
class VideoManager : public PlayInfoHost, public InternelPlayCoreEventCallback {
public:
    VideoManager();
    ~VideoManager() override;
    VideoManager(const VideoManager&) = delete;
    VideoManager& operator=(const VideoManager&) = delete;

    static VideoManager& instance();

    // Once, from the launch arguments, before any view exists: the user's settings
    // start loading and the media record is read from the whole map.
    void launch(const toolkit::Json& launchArgs);
    // Called by the video view once it is set up. Fails when the source can be
    // neither loaded nor refused (no file id and no path); then no player exists.
    [[nodiscard]] toolkit::Task<void> createPlayer();
    // Loads and creates like createPlayer, without its set-up steps.
    [[nodiscard]] toolkit::Task<void> recreatePlayer();
    // Plays another video in the same window. `newVideoSrc` is the shell's complete
    // record when it asked for the change; otherwise one is built from the current.
    // Never fails: a failed switch is logged.
    [[nodiscard]] toolkit::Task<void> switchVideo(std::string fid, std::optional<std::string> fileName = {},
                                                  VideoFromType from = VideoFromType::main,
                                                  bool isAutoPlay = false,
                                                  std::optional<MediaSource> newVideoSrc = {});
    // The engine player goes; the player controller stays for the next source.
    [[nodiscard]] toolkit::Task<void> destroy();

    void addObserver(VideoManagerEventObserver* observer);
    void removeObserver(VideoManagerEventObserver* observer);
    // Calls `action` with every observer in registration order. An observer added or
    // removed from inside a callback takes effect from the next notification.
    void notifyObserver(const std::function<void(VideoManagerEventObserver&)>& action);

    const MediaSource& video() const;
    const VideoState& videoState() const;
    const WindowState& windowState() const;
    std::shared_ptr<vell::ZentaPlayerController> vellPlayer() const;
    const vell::VideoPlayerValue* controller() const;
    bool isPrepared() const;
    bool isPlaying() const;
    // Seconds.
    double duration() const;
    double playPos() const;
    std::int64_t durationInSeconds() const;
    std::int64_t positionInSeconds() const;
    bool useSeriesData() const;
    bool seriesEnable() const;
    std::string videoPDirFid() const;
    bool playerCreated() const { return m_playerCreated; }

    // Present once `launch` has run.
    std::unique_ptr<VideoUserSettingManager> settingManager;
    std::optional<FileInfo> fileInfo;
    std::optional<FileInfo> pdirFileInfo;
    std::optional<V2PlayData> rawVideoData;
    // Set by the auto-play alert: the next completion does not move on.
    bool cancelNextAutoPlay = false;
    // The next video's record as the series or folder list holds it.
    std::optional<toolkit::Json> nextFile;

    // PlayInfoHost
    MediaSource& mediaSource() override;
    std::optional<std::string> userSelectOptionsKey() const override;
    toolkit::Json statBizArgs() const override;
    void handleRemoveSubtitle() override;
    [[nodiscard]] toolkit::Task<void> resetVideoPlayerInfo(std::string fid) override;
    void setFileInfo(std::optional<FileInfo> info) override;
    void setParentFileInfo(std::optional<FileInfo> info) override;
    void notifyDidUpdateFileInfo() override;
    void initSeriesDataIfNeed(std::string fid) override;
    bool hasSeekPreview() const override;
    [[nodiscard]] toolkit::Task<void> resetSubtitleState() override;
    [[nodiscard]] toolkit::Task<void> resetFileFeatureStates() override;
    void showEmptyEpisodeList(std::string fid) override;
    [[nodiscard]] toolkit::Task<void> setWindowTitle(std::string title) override;
    [[nodiscard]] toolkit::Task<void> refreshShellCookies() override;

    // InternelPlayCoreEventCallback
    void onPlayerPreread(KestelController& controller) override;

private:
    // Starts a load of the current source that a newer one can cancel.
    [[nodiscard]] toolkit::Task<PlayInfoResult> loadPlayInfo();
    [[nodiscard]] toolkit::Task<void> initVELLPlayer(std::optional<PlayInfo> playInfo);
    [[nodiscard]] toolkit::Task<bool> switchVideoInPlace(std::uint64_t generation, std::string fid,
                                                         std::string fileName, VideoFromType from,
                                                         bool isAutoPlay,
                                                         std::optional<MediaSource> newVideoSrc);
    [[nodiscard]] toolkit::Task<void> playNewVideo(PlayInfo playInfo);
    void resetPlayingStatus();
    void checkNotifyPlayerEvent(const vell::VideoStateEvent& event);
    void cancelPlayInfoOperation();

    std::optional<MediaSource> m_mediaSource;
    bool m_playerCreated = false;
    std::vector<VideoManagerEventObserver*> m_observers;
    // The cancel flag of the load in progress.
    std::shared_ptr<VideoSwitchOption> m_playInfoOperation;
    // Counts switches, so that one overtaken by a newer switch stops where it waits.
    std::uint64_t m_switchGeneration = 0;
};

inline VideoManager& videoManager() {
    return VideoManager::instance();
}

}  // namespace pelk
