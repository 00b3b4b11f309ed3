#pragma once

#include <optional>
#include <string>

#include "pelk_video_paly/media_source.h"
#include "toolkit/async/task.h"
#include "toolkit/json/json.h"

namespace pelk {

// What the playback effects need from the video manager that owns the player, and
// through it from track control. The video manager implements it and outlives every
// effect it starts.
class PlaybackHost {
public:
    virtual ~PlaybackHost() = default;

    // The source being played; effects record the resume position and file name in it.
    virtual MediaSource& mediaSource() = 0;
    // Where choices are remembered (series and tab, or folder); none when nothing is.
    virtual std::optional<std::string> userSelectOptionsKey() const = 0;
    // The common arguments of the window's statistics for the current video.
    virtual toolkit::Json statBizArgs() const = 0;
    // Drops the selected subtitle before the source changes.
    virtual void handleRemoveSubtitle() = 0;
    // Resets the per-file feature states (only the subtitle state for the same file).
    [[nodiscard]] virtual toolkit::Task<void> resetVideoPlayerInfo(std::string fid) = 0;
};

}  // namespace pelk
