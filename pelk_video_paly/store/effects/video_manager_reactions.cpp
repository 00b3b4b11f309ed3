/*
 * Holds the one installed set of reactions for the whole program, so the video manager can reach
 * them without knowing their implementation.
 */
#include "pelk_video_paly/store/effects/video_manager_reactions.h"

#include "pelk_video_paly/utils/hook_slot.h"

namespace pelk {

using VideoManagerReactionsSlot = HookSlot<VideoManagerReactions, VideoManagerReactions>;

VideoManagerReactions& videoManagerReactions() {
    return VideoManagerReactionsSlot::get();
}

void setVideoManagerReactions(std::shared_ptr<VideoManagerReactions> reactions) {
    VideoManagerReactionsSlot::set(std::move(reactions));
}

}  // namespace pelk
