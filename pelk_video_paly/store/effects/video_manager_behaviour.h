#pragma once

#include "pelk_video_paly/store/effects/video_manager_reactions.h"

namespace pelk {

// The video manager's own reactions, progress reports and track control, put behind
// the points where its lifecycle calls them.
class VideoManagerBehaviour : public VideoManagerReactions {
public:
    void bindVideoEvent(VideoManager& manager) override;
    void initKeyController(VideoManager& manager) override;
    void onPlayerPreread(VideoManager& manager, KestelController& controller) override;
    [[nodiscard]] toolkit::Task<void> reportPlayProgress(VideoManager& manager) override;
    void initSeriesDataIfNeed(VideoManager& manager, const std::string& fid) override;
    void handleRemoveSubtitle(VideoManager& manager) override;
};

}  // namespace pelk
