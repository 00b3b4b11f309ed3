#pragma once

#include <string>
#include <vector>

#include "pelk_video_paly/biz/note/load_state.h"
#include "pelk_video_paly/biz/note/note_time_block.h"

namespace pelk {

// The note feature's slice of the application store, for the current video.
struct NoteState {
    std::string fid;
    bool checked = false;  // the support check ran for this video
    bool supportContent = false;
    bool active = false;  // the note sub-panel is open
    std::string noteId;   // empty while no note document is known
    LoadState loadState = LoadState::idle;
    std::string tips;        // shown by the panel's failure views
    bool newCreate = false;  // created by this window rather than found
    // The panel shows one success toast after the first page load, then clears it.
    bool firstLoad = false;
    std::vector<NoteTimeBlock> timeBlocks;

    static NoteState initialState() { return {}; }

    bool hasNote() const { return !noteId.empty(); }

    bool operator==(const NoteState&) const = default;
};

}  // namespace pelk
