#pragma once

#include <memory>
#include <string>

#include "toolkit/async/task.h"

namespace pelk {

class KestelController;
class VideoManager;

// The video manager's behaviour around a playing player that lives beside it: the
// reactions to engine events, progress reports and the next episode, subtitle
// control and the keyboard shortcuts. The manager calls these at fixed points of its
// lifecycle; until they are installed every call does nothing.
class VideoManagerReactions {
public:
    virtual ~VideoManagerReactions() = default;

    // Each player creation wires the engine-event reactions once more.
    virtual void bindVideoEvent(VideoManager& /*manager*/) {}
    virtual void initKeyController(VideoManager& /*manager*/) {}
    // The engine has prepared a source.
    virtual void onPlayerPreread(VideoManager& /*manager*/, KestelController& /*controller*/) {}
    // The progress of the video being left, before a switch.
    [[nodiscard]] virtual toolkit::Task<void> reportPlayProgress(VideoManager& /*manager*/) { co_return; }
    // Drops the selected subtitle before the source changes.
    virtual void handleRemoveSubtitle(VideoManager& /*manager*/) {}
    // Starts loading the series or folder around the file.
    virtual void initSeriesDataIfNeed(VideoManager& /*manager*/, const std::string& /*fid*/) {}
};

// The installed reactions, or ones that do nothing.
VideoManagerReactions& videoManagerReactions();
// nullptr goes back to doing nothing.
void setVideoManagerReactions(std::shared_ptr<VideoManagerReactions> reactions);

}  // namespace pelk
