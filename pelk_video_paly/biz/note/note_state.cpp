/*
 * Makes a changed copy of the note slice and leaves the original untouched.
 */
#include "pelk_video_paly/biz/note/note_state.h"

#include "pelk_video_paly/store/copy_with.h"

namespace pelk {

NoteState NoteState::copyWith(const Changes& c) const {
    NoteState s = *this;
    // Each field is listed by hand: a field added to the slice needs its own line here, or
    // copyWith ignores changes to it.
    takeIfGiven(s.fid, c.fid);
    takeIfGiven(s.checked, c.checked);
    takeIfGiven(s.supportContent, c.supportContent);
    takeIfGiven(s.active, c.active);
    takeIfGiven(s.noteId, c.noteId);
    takeIfGiven(s.loadState, c.loadState);
    takeIfGiven(s.tips, c.tips);
    takeIfGiven(s.newCreate, c.newCreate);
    takeIfGiven(s.firstLoad, c.firstLoad);
    takeIfGiven(s.timeBlocks, c.timeBlocks);
    return s;
}

}  // namespace pelk
