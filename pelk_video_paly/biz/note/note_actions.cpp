/*
 * Computes the next note state from the current one and an action, without changing its input. A
 * field added to NoteUpdateAction needs its own line in the update handler, or its value is
 * ignored.
 */
#include "pelk_video_paly/biz/note/note_actions.h"

#include "pelk_video_paly/utils/copy_with.h"

namespace pelk {

NoteState NoteUpdateAction::handler(const NoteState& state, const NoteUpdateAction& action) {
    auto next = state;
    // An action with only timeBlocks replaces the blocks and keeps noteId and the rest.
    takeIfGiven(next.fid, action.fid);
    takeIfGiven(next.checked, action.checked);
    takeIfGiven(next.supportContent, action.supportContent);
    takeIfGiven(next.active, action.active);
    takeIfGiven(next.noteId, action.noteId);
    takeIfGiven(next.loadState, action.loadState);
    takeIfGiven(next.tips, action.tips);
    takeIfGiven(next.newCreate, action.newCreate);
    takeIfGiven(next.firstLoad, action.firstLoad);
    takeIfGiven(next.timeBlocks, action.timeBlocks);
    return next;
}

NoteState NoteResetAction::handler(const NoteState&, const NoteResetAction&) {
    return NoteState::initialState();
}

}  // namespace pelk
