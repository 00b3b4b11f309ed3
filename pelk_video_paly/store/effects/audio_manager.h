#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "pelk_video_paly/media_source.h"
#include "pelk_video_paly/model/audio_request_data.h"
#include "pelk_video_paly/store/app_state.h"
#include "toolkit/async/task.h"
#include "toolkit/json/json.h"
#include "toolkit/time/clock.h"

namespace vell {
class ZentaPlayerController;
struct VideoStateEvent;
}  // namespace vell

namespace pelk {

// The audio window's controller: one engine player for every item of the play list
// beside the current file, the audio slice kept in step with the engine, the 7 s
// progress report, the controls, and in "simple" mode the player's events for the
// shell's own controls.
class AudioManager {
public:
    static AudioManager& instance();
    AudioManager();

    // Loads the file, its play list and the player; the player, or none when the file
    // could not be loaded.
    [[nodiscard]] toolkit::Task<std::shared_ptr<vell::ZentaPlayerController>> createAudio(MediaSource source);
    // Starts following the player's events and the bus's change and destroy events.
    void observer();

    // Volume on the user's scale, kept to one decimal.
    void handleVolume(double volume);
    void handleSpeed(double speed);
    // While `dragging` the slider shows the target and the engine's position is not
    // written; the seek happens when the drag ends.
    void seekTo(int seconds, bool dragging);
    void pause();
    void smartPlay();
    // At most one switch a second, clicked or automatic at the end of an item.
    void handleToggleDataSource(int index, bool isClick = true);

    bool isPrepared() const;
    const AppState& state() const;

    // Absent when the file's information could not be had. Throws for a source
    // without a file id.
    [[nodiscard]] toolkit::Task<std::optional<AudioRequestData>> initializeAudioInfo(MediaSource source);

private:
    void onPlayerEvent(const vell::VideoStateEvent& event);
    void applyRemoteOptions();
    void startTimerReportPlayProgress();
    void factReportPlayStatistics();
    void checkNotifyPlayerEvent(const vell::VideoStateEvent& event);
    [[nodiscard]] toolkit::Task<void> toggleDataSource(int index, bool isClick);
    [[nodiscard]] toolkit::Task<void> audioChanged(toolkit::Json data);

    MediaSource m_mediaSource;
    bool m_isSeeking = false;
    toolkit::ScopedTimer m_progressTimer;
    std::int64_t m_autoSwitchCount = 0;
    std::int64_t m_manualSwitchCount = 0;
    std::int64_t m_lastReportedPosition = 0;
    double m_startTime = 0;
    bool m_observing = false;
};

inline AudioManager& audioManager() {
    return AudioManager::instance();
}

}  // namespace pelk
