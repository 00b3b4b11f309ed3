#include "pelk_video_paly/store/effects/playback_toast.h"

#include "pelk_video_paly/utils/hook_slot.h"

namespace pelk {

using PlaybackToastSlot = HookSlot<PlaybackToast, PlaybackToast>;

PlaybackToast& playbackToast() {
    return PlaybackToastSlot::get();
}

void setPlaybackToast(std::shared_ptr<PlaybackToast> toast) {
    PlaybackToastSlot::set(std::move(toast));
}

}  // namespace pelk
