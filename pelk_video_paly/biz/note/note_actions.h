#pragma once

#include <optional>
#include <string>
#include <vector>

#include "pelk_video_paly/biz/note/note_state.h"

namespace pelk {

// Replaces the fields it carries; an action carrying nothing gives an equal copy.
struct NoteUpdateAction {
    std::optional<std::string> fid;
    std::optional<bool> checked;
    std::optional<bool> supportContent;
    std::optional<bool> active;
    std::optional<std::string> noteId;
    std::optional<LoadState> loadState;
    std::optional<std::string> tips;
    std::optional<bool> newCreate;
    std::optional<bool> firstLoad;
    std::optional<std::vector<NoteTimeBlock>> timeBlocks;
    static NoteState handler(const NoteState& state, const NoteUpdateAction& action);
};

// Dispatched when the window switches to another video, after the panel is closed.
struct NoteResetAction {
    static NoteState handler(const NoteState& state, const NoteResetAction& action);
};

}  // namespace pelk
