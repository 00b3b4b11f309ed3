#pragma once

#include <memory>
#include <optional>
#include <string>

#include "pelk_video_paly/store/effects/video_user_inherit_options.h"
#include "toolkit/async/task.h"

namespace pelk {

// The choices remembered per series or folder, kept in the preferences under
// "user-select-options". The stored map loads in the background from the first use;
// look-ups and saves wait for it, so the first video of a window already sees what
// earlier windows remembered, and a save never drops stored keys.
class VideoUserInheritManager {
public:
    VideoUserInheritManager();
    static VideoUserInheritManager& instance();

    [[nodiscard]] toolkit::Task<std::optional<VideoUserInheritOptions>> getUserSelectOptions(
        std::optional<std::string> key);
    [[nodiscard]] toolkit::Task<void> saveUserSelectOptions(
        std::string key, std::optional<UserInheritTrackInfo> audioTrack = std::nullopt,
        std::optional<std::string> resolution = std::nullopt,
        std::optional<UserInheritTrackInfo> subtitleTrack = std::nullopt);

    struct State;

private:
    std::shared_ptr<State> m_state;
};

}  // namespace pelk
