#include "pelk_video_paly/store/effects/video_manager_behaviour.h"

#include "pelk_video_paly/store/effects/video_manager.h"

namespace pelk {

void VideoManagerBehaviour::bindVideoEvent(VideoManager& manager) {
    manager.bindVideoEvent();
}

}  // namespace pelk
