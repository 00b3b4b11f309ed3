#pragma once

#include "pelk_video_paly/biz/document/doc_state.h"

namespace pelk {

// Dispatched when the video changes.
struct DocStateResetAction {
    static DocState handler(const DocState& state, const DocStateResetAction& action);
};

}  // namespace pelk
