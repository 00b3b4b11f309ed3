#pragma once

#include "pelk_video_paly/biz/note/note_state.h"
#include "toolkit/store/action.h"

namespace pelk {

// Replaces the fields it carries; an action carrying nothing gives an equal copy.
struct NoteUpdateAction {
    NoteState::Changes values;
    static NoteState handler(const NoteState& state, const NoteUpdateAction& action) {
        return state.copyWith(action.values);
    }
};

// Dispatched when the window switches to another video, after the panel is closed.
struct NoteResetAction {
    static NoteState handler(const NoteState&, const NoteResetAction&) { return NoteState::initialState(); }
};

NoteState noteReducer(const NoteState& state, const toolkit::ActionRef& action);

}  // namespace pelk
