/*
 * Applies update and reset actions to the note slice, through one reducer built on the first call
 * and reused.
 */
#include "pelk_video_paly/biz/note/note_reducer.h"

#include "pelk_video_paly/biz/note/note_actions.h"
#include "toolkit/store/reducer.h"

namespace pelk {

NoteState noteReducer(const NoteState& state, const toolkit::ActionRef& action) {
    static const auto reducer = toolkit::typedReducers<NoteState, NoteUpdateAction, NoteResetAction>();
    return reducer(state, action);
}

}  // namespace pelk
