#pragma once

#include <optional>
#include <string>

#include "pelk_video_paly/model/file_info.h"
#include "pelk_video_paly/store/effects/playback_host.h"

namespace pelk {

// What loading play information needs from the video manager and from the services
// of the window, the shell and the side panels.
class PlayInfoHost : public PlaybackHost {
public:
    // The manager's copies of the file's and its folder's information.
    virtual void setFileInfo(std::optional<FileInfo> info) = 0;
    virtual void setParentFileInfo(std::optional<FileInfo> info) = 0;
    // Tells the manager's observers (onDidUpdateFileInfo).
    virtual void notifyDidUpdateFileInfo() = 0;
    // Starts loading the series or folder around the file; not waited for.
    virtual void initSeriesDataIfNeed(std::string fid) = 0;
    // Whether the last play reply had seek-preview sheets with at least one frame.
    virtual bool hasSeekPreview() const = 0;

    // Subtitle state, reset before every load.
    [[nodiscard]] virtual toolkit::Task<void> resetSubtitleState() = 0;
    // AI document, courseware, note and AI summary states, then the series panel
    // control when the window shows the panel: reset when another file loads.
    [[nodiscard]] virtual toolkit::Task<void> resetFileFeatureStates() = 0;
    // An empty episode list for a guest's preview.
    virtual void showEmptyEpisodeList(std::string fid) = 0;

    [[nodiscard]] virtual toolkit::Task<void> setWindowTitle(std::string title) = 0;
    // Asks the shell for its current cookies.
    [[nodiscard]] virtual toolkit::Task<void> refreshShellCookies() = 0;
};

}  // namespace pelk
