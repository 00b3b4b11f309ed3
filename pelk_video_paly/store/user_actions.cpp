/*
 * Applies a user update to a copy of the slice, leaving the old state untouched. An action
 * carrying only a cookie keeps the uid and login flag.
 */
#include "pelk_video_paly/store/user_actions.h"

#include "pelk_video_paly/utils/copy_with.h"

namespace pelk {

UserState UpdateUserInfoAction::handler(const UserState& state, const UpdateUserInfoAction& action) {
    auto next = state;
    takeIfGiven(next.isLogin, action.isLogin);
    takeIfGiven(next.uid, action.uid);
    takeIfGiven(next.cookie, action.cookie);
    takeIfGiven(next.userInfo, action.userInfo);
    takeIfGiven(next.memberInfo, action.memberInfo);
    return next;
}

}  // namespace pelk
