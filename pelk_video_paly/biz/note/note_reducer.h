/*
 * Computes the next note slice from the current one and an action.
 */
#pragma once

#include "pelk_video_paly/biz/note/note_state.h"
#include "toolkit/store/action.h"

namespace pelk {

NoteState noteReducer(const NoteState& state, const toolkit::ActionRef& action);

}  // namespace pelk
