#include "pelk_video_paly/biz/note/note_state.h"

namespace pelk {

NoteState NoteState::copyWith(const Changes& c) const {
    NoteState s = *this;
    if (c.fid) s.fid = *c.fid;
    if (c.checked) s.checked = *c.checked;
    if (c.supportContent) s.supportContent = *c.supportContent;
    if (c.active) s.active = *c.active;
    if (c.noteId) s.noteId = *c.noteId;
    if (c.loadState) s.loadState = *c.loadState;
    if (c.tips) s.tips = *c.tips;
    if (c.newCreate) s.newCreate = *c.newCreate;
    if (c.firstLoad) s.firstLoad = *c.firstLoad;
    if (c.timeBlocks) s.timeBlocks = *c.timeBlocks;
    return s;
}

}  // namespace pelk
