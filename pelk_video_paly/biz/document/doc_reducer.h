#pragma once

#include "pelk_video_paly/biz/document/doc_state.h"
#include "toolkit/store/action.h"

namespace pelk {

// Dispatched when the video changes.
struct DocStateResetAction {
    static DocState handler(const DocState&, const DocStateResetAction&) { return DocState::initialState(); }
};

DocState docReducer(const DocState& state, const toolkit::ActionRef& action);

}  // namespace pelk
