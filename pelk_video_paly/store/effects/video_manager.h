#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pelk_video_paly/apis/cloud_api.h"
#include "pelk_video_paly/biz/episode/biz_episode_service.h"
#include "pelk_video_paly/biz/series/service/data_service.h"
#include "pelk_video_paly/model/audio_track_data.h"
#include "pelk_video_paly/model/clarity_data.h"
#include "pelk_video_paly/model/subtitle_data/subtitle_info.h"
#include "pelk_video_paly/store/effects/kestel_controller.h"
#include "pelk_video_paly/store/effects/play_info_host.h"
#include "pelk_video_paly/store/effects/switch_outcome.h"
#include "pelk_video_paly/store/effects/video_manager_event_observer.h"
#include "pelk_video_paly/store/effects/video_user_inherit_options.h"
#include "pelk_video_paly/store/effects/video_user_setting_manager.h"
#include "pelk_video_paly/store/video_state.h"
#include "pelk_video_paly/store/window_state.h"
#include "toolkit/async/completer.h"
#include "toolkit/time/clock.h"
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
    // Never throws: a failed switch is logged and told by the outcome.
    [[nodiscard]] toolkit::Task<SwitchOutcome> switchVideo(std::string fid,
                                                           std::optional<std::string> fileName = {},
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

    // Reactions to the engine's events on the event bus; each player creation wires
    // them once more.
    void bindVideoEvent();

    // Tells the cloud where the user is in a video it can resume; `pos` in seconds,
    // else the engine's position.
    void reportPlayProgress(std::optional<std::int64_t> pos = std::nullopt);
    // The engine has prepared a source.
    void handlePlayerPreread();
    // Loads the series or the folder around a cloud file that was opened from the main
    // window, then works out the next video.
    [[nodiscard]] toolkit::Task<void> loadSeriesDataIfNeed(std::string fid);
    // The record of the video after `fid`, or none.
    [[nodiscard]] toolkit::Task<std::optional<toolkit::Json>> findNextVideoFrom(std::string fid);

    // The playing video's series, when it belongs to one.
    DataService seriesDataSource;
    // The playing video's folder.
    BizEpisodeService episodeDataSource;

    // Playback commands of the controls, shortcuts and panels.
    void play();
    void pause();
    // Play/pause toggle; nothing before the source is prepared.
    void smartPlay();
    // Whole seconds; a seek always leaves the video playing.
    void seekTo(int seconds, std::optional<SeekFrom> from = std::nullopt);
    // `speed` none only sends the statistic; `speedType` names the control that asked.
    void handleSpeed(std::optional<double> speed, std::optional<std::string> speedType = std::nullopt);
    // 0 to 100, up to 200 where the louder range is allowed.
    [[nodiscard]] toolkit::Task<void> handleVolume(double volume);
    // `shownVolume` is what the volume control shows: above 0 mutes, else restores.
    void handleMute(double shownVolume);
    [[nodiscard]] toolkit::Task<void> handleFullScreen(bool keepMode = false);
    // True when the engine wrote the frame shown now to `filePath`.
    [[nodiscard]] toolkit::Task<bool> getCurrentVideoFrame(std::string filePath);

    // Subtitle and audio-track control.
    // Chooses the embedded subtitle that matches the one remembered for this series or
    // folder, and reports whether one was carried over.
    [[nodiscard]] toolkit::Task<void> autoSwitchSubtitle();
    void handleSelectSubtitle(SubtitleInfoPtr subtitle, bool isFromInherit = false);
    // Hands the text of the subtitle being selected to the engine; true once the engine
    // shows it, false when it refuses it or the load fails. False at once for any
    // subtitle other than the one being selected.
    [[nodiscard]] toolkit::Task<bool> handleLoadSubtitle(SubtitleInfoPtr subtitle);
    void handleAddSubtitle(SubtitleInfoPtr subtitle);
    void handleLoadSubtitleFaild();
    // The bilingual or single-language text of an AI translation replaces the other.
    void changeAIBilingualSubtitle(SubtitleInfoPtr subtitle);
    // No subtitle shows any more.
    void removeSubtitle();
    // Milliseconds.
    void handleSetSubtitleTimeOffset(std::int64_t offsetMs);
    void handleSubtitleFontSize(const std::string& size);
    void handleSelectAudioTrack(const AudioTrackInfo& track, bool isFromInerit = false);
    // The track that matches the one remembered for this series or folder, if any.
    static std::optional<AudioTrackInfo> findInheritAudio(
        const AudioTrackData& data, const std::optional<UserInheritTrackInfo>& remembered);
    // Whether two track names belong to one language group of the remote configuration.
    static bool isMatchLanguage(const std::string& a, const std::string& b);

private:
    // Starts a load of the current source that a newer one can cancel.
    [[nodiscard]] toolkit::Task<PlayInfoResult> loadPlayInfo();
    [[nodiscard]] toolkit::Task<void> initVELLPlayer(std::optional<PlayInfo> playInfo);
    [[nodiscard]] toolkit::Task<SwitchOutcome> switchVideoInPlace(std::uint64_t generation, std::string fid,
                                                                  std::string fileName, VideoFromType from,
                                                                  bool isAutoPlay,
                                                                  std::optional<MediaSource> newVideoSrc);
    [[nodiscard]] toolkit::Task<void> playNewVideo(PlayInfo playInfo);
    void resetPlayingStatus();
    void checkNotifyPlayerEvent(const vell::VideoStateEvent& event);
    void cancelPlayInfoOperation();

    // Engine-event reactions.
    void setupKestelLog();
    void subscribeVideoChanged();
    void setUpInit();
    [[nodiscard]] toolkit::Task<void> onSourceInit(std::optional<vell::EventData> data);
    void setupVideoFrame(int width, int height);
    [[nodiscard]] toolkit::Task<void> setupHDRMode();
    void onProgressUpdate();
    void onStat(const std::optional<vell::EventData>& data);
    void onBeforeDestroy(bool wasPrepared);
    void bridgeVideoStop(bool wasPrepared);
    [[nodiscard]] toolkit::Task<void> videoChanged(std::any request);
    void cancelTimer();

    // Progress reports, the next episode and the wake lock.
    void startTimerReportPlayProgress();
    void setupWakelock();
    void watchPlayerOnComplete();
    // Starts the checks that decide whether the AI summary, courseware and notes are
    // offered for a cloud video.
    void setupAI();
    [[nodiscard]] toolkit::Task<void> onPlayerComplete();
    [[nodiscard]] toolkit::Task<void> updateNextVideo(std::optional<std::string> fid);
    void setNextFile(std::optional<toolkit::Json> next);

    toolkit::ScopedTimer m_prereadReport;
    // The volume a mute left, for the unmute.
    std::optional<double> m_volumeBeforeMute;

    void setupSubtitle(const toolkit::Json& metaData);
    [[nodiscard]] toolkit::Task<void> setupAudioTrack(toolkit::Json metaData);
    void handleAddSubtitleResult(const std::optional<vell::EventData>& data);
    void handleSwitchSubtitle(std::int64_t index);
    void sendSubtitleChangeResult(const std::string& result);
    [[nodiscard]] toolkit::Task<void> reportInheritedSubtitle(std::string key, SubtitleInfoPtr subtitle);

    // The subtitle being switched to, and since when (epoch milliseconds).
    SubtitleInfoPtr m_loadingSubtitle;
    std::optional<std::int64_t> m_loadingSubtitleSince;
    // The outcome of the subtitle load in progress; a fresh one for each load after the
    // last has ended.
    toolkit::Completer<bool> m_subtitleLoadCompleter;

    // The last position told to the observers, in milliseconds.
    std::int64_t m_lastProgressPos = 0;
    toolkit::ScopedTimer m_progressTimer;
    // Epoch milliseconds when the subtitle now shown appeared, 0 while none shows.
    std::int64_t m_subtitleShowStartMs = 0;
    // How long subtitles were shown in all, in milliseconds.
    std::int64_t m_subtitleShowMs = 0;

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
