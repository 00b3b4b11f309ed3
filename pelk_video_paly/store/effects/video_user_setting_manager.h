#pragma once

#include <memory>
#include <optional>
#include <string>

#include "pelk_video_paly/store/effects/video_user_setting.h"
#include "toolkit/async/task.h"

namespace pelk {

class VideoUserSettingManagerObersver {
public:
    virtual ~VideoUserSettingManagerObersver() = default;
    virtual void onVideoUserSettingManagerSettingChange(const VideoUserSetting& setting) = 0;
};

// Loads the user's player settings from the preferences ("<uid>-user-setting") as
// soon as it is created and hands out the one shared instance once loaded.
class VideoUserSettingManager {
public:
    explicit VideoUserSettingManager(std::optional<std::string> uid);
    ~VideoUserSettingManager();
    VideoUserSettingManager(const VideoUserSettingManager&) = delete;
    VideoUserSettingManager& operator=(const VideoUserSettingManager&) = delete;

    // The shared settings; waits for the first load. Never waits forever: a failed
    // load yields the defaults.
    [[nodiscard]] toolkit::Task<std::shared_ptr<VideoUserSetting>> setting();
    // Writes the settings and tells the observers.
    [[nodiscard]] toolkit::Task<void> save();

    // Observers are called in registration order; they must remove themselves before
    // they go away.
    void addObserver(VideoUserSettingManagerObersver* observer);
    void removeObserver(VideoUserSettingManagerObersver* observer);

    std::string storageKey() const;

    struct State;

private:
    std::shared_ptr<State> m_state;
};

}  // namespace pelk
