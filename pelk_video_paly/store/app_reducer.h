#pragma once

#include "pelk_video_paly/store/app_state.h"
#include "toolkit/store/action.h"

namespace pelk {

// The root reducer: every slice reducer sees every plain action, in a fixed order.
AppState appReducer(const AppState& state, const toolkit::ActionRef& action);

}  // namespace pelk
