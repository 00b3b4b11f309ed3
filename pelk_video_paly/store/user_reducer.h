/*
 * Declares the function that computes the next user slice from an action.
 */
#pragma once

#include "pelk_video_paly/store/user_state.h"
#include "toolkit/store/action.h"

namespace pelk {

UserState userReducer(const UserState& state, const toolkit::ActionRef& action);

}  // namespace pelk
