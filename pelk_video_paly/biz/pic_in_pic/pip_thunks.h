#pragma once

#include "pelk_video_paly/store/window_thunks.h"

namespace pelk {

// Toasts off, the style remembered, the pip style, then the small always-on-top window.
AppThunk enterPip();
// Toasts on, the remembered style (normal when none), the window back at the style's
// size, and full screen off when the store still says full screen.
AppThunk exitPip();

}  // namespace pelk
