#pragma once

#include "pelk_video_paly/store/window_thunks.h"

namespace pelk {

// Closes the note sub-panel when it is open; otherwise does nothing.
AppThunk closeNotePanel();

}  // namespace pelk
