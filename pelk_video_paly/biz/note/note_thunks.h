#pragma once

#include <string>

#include "pelk_video_paly/store/window_thunks.h"

namespace pelk {

// Decides whether notes are available for the video on this system and looks up its
// note document. `noteId` is the note the window was opened on, if any: then that
// document is used and the note panel opens.
AppThunk checkNote(std::string fid, std::string noteId);

// Closes the note sub-panel when it is open; otherwise does nothing.
AppThunk closeNotePanel();

}  // namespace pelk
