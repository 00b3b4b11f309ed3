/*
 * Gathers what the title bar shows from the video and window state into one comparable value. Only
 * `hoverOff` is derived: hidden controls in the panel style still give false.
 */
#include "pelk_video_paly/widgets/video_paly/header/header_vm.h"

#include "pelk_video_paly/store/app_state.h"

namespace pelk {

HeaderVM HeaderVM::of(const AppState& state) {
    const auto& video = state.video;
    const auto& window = state.window;
    return {.hoverOff = video.hoverOff && window.style != WindowStyle::panel,
            .fileName = video.fileName,
            .isFullScreen = video.isFullScreen,
            .isMaximize = window.isMaximize,
            .isPin = window.isPin,
            .hdrMode = video.hdrMode,
            .sdrMode = video.sdrMode,
            .style = window.style};
}

}  // namespace pelk
