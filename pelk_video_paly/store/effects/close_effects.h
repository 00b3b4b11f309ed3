#pragma once

#include <string>

#include "pelk_video_paly/store/window_thunks.h"
#include "toolkit/async/task.h"

namespace pelk {

// Runs while the window is still shown: closes the note panel.
AppThunk handleBeforeClose();
// Cleans the engine cache unless the remote configuration says no, then asks the
// window to close.
AppThunk cleanCacheAndClose();

// The engine's default cache, then the player's.
[[nodiscard]] toolkit::Task<void> cleanKestelCache();
// Deletes the entries of `path` not modified for the configured minutes. Never
// reports a failure: one stops the cleaning of this directory only.
[[nodiscard]] toolkit::Task<void> cleanKestelCacheDir(std::string path);

}  // namespace pelk
