/*
 * Routes store actions to the user slice's handler; the reducer table is built once, on the first
 * call, and then reused.
 */
#include "pelk_video_paly/store/user_reducer.h"

#include "pelk_video_paly/store/user_actions.h"
#include "toolkit/store/reducer.h"

namespace pelk {

UserState userReducer(const UserState& state, const toolkit::ActionRef& action) {
    static const auto reducer = toolkit::typedReducers<UserState, UpdateUserInfoAction>();
    return reducer(state, action);
}

}  // namespace pelk
