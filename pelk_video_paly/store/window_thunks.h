#pragma once

#include <functional>

#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/store/window_actions.h"

namespace pelk {

// Asynchronous work dispatched to the application store; dispatching it returns its
// completion.
using AppThunk = std::function<toolkit::Task<void>(AppStore&)>;

// Every change of the window slice: besides the slice it resizes the native window
// for the panel style and reports the side panel's statistics.
AppThunk updateWindowState(UpdateWindowStateAction update);
// Toggles full screen; `keepMode` goes on to the engine player's full-screen request.
AppThunk changeFullScreen(bool keepMode = false);
// Opens or closes the side panel; nothing in picture-in-picture.
AppThunk foldPanel();
AppThunk pinTop(bool value);
// The slice's maximize flag follows the window's own events, not this.
AppThunk maximize(bool value);
// Starts the close of the video window without waiting for it.
AppThunk exitApp();

// The width the side panel with a sub-panel needs on a screen this wide.
int panelWidthForScreen(int screenWidth);

}  // namespace pelk
