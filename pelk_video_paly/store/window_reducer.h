/*
 * Declares the function that computes a window state from a given one and an action.
 */
#pragma once

#include "pelk_video_paly/store/window_state.h"
#include "toolkit/store/action.h"

namespace pelk {

WindowState windowReducer(const WindowState& state, const toolkit::ActionRef& action);

}  // namespace pelk
