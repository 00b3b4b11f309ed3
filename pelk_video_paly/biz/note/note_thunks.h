#pragma once

#include <string>

#include "pelk_video_paly/biz/note/note_state.h"
#include "pelk_video_paly/store/window_thunks.h"

namespace pelk {

// Decides whether notes are available for the video on this system and looks up its
// note document. `noteId` is the note the window was opened on, if any: then that
// document is used and the note panel opens. Once the window moved on to another
// video it dispatches nothing more.
AppThunk checkNote(std::string fid, std::string noteId);

// Opens the note sub-panel (or explains why notes are unavailable) and, the first
// time, shows the known document or creates one.
AppThunk openNotePanel();

// Closes the note sub-panel when it is open; otherwise does nothing.
AppThunk closeNotePanel();

// Closes the sub-panel, then forgets everything about the video's note.
AppThunk resetNote();

// After a failed creation: tries again when no document is known.
AppThunk retryCreateNote();

// Creates the note document of `state.fid` and records the outcome in the slice,
// unless the window has moved on to another video by then.
[[nodiscard]] toolkit::Task<void> handleNoteCreate(AppStore& store, NoteState state);

}  // namespace pelk
