#pragma once

#include "pelk_video_paly/biz/document/doc_state.h"

namespace pelk {

// The transcript switch of a video; the slice keeps nothing of it.
struct DocStateUpdateAction {
    bool enable = false;
    static DocState handler(const DocState& state, const DocStateUpdateAction& action);
};

// Dispatched when the video changes.
struct DocStateResetAction {
    static DocState handler(const DocState& state, const DocStateResetAction& action);
};

}  // namespace pelk
