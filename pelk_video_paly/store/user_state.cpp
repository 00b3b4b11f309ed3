#include "pelk_video_paly/store/user_state.h"

#include "pelk_video_paly/store/copy_with.h"
#include "pelk_video_paly/utils/tools.h"

namespace pelk {
namespace {
bool isTier(const UserState& s, const char* tier) {
    return s.isLogin && s.memberInfo.is_object() && !s.memberInfo.empty() &&
           ToolsExt::getString(s.memberInfo, "member_type") == tier;
}
}  // namespace

UserState UserState::copyWith(const Changes& c) const {
    UserState s = *this;
    takeIfGiven(s.isLogin, c.isLogin);
    takeIfGiven(s.uid, c.uid);
    takeIfGiven(s.cookie, c.cookie);
    takeIfGiven(s.userInfo, c.userInfo);
    takeIfGiven(s.memberInfo, c.memberInfo);
    return s;
}

bool UserState::isSVip() const {
    return isTier(*this, "SUPER_VIP");
}
bool UserState::isSVipPlus() const {
    return isTier(*this, "Z_VIP");
}

UserState userReducer(const UserState& state, const toolkit::ActionRef& action) {
    static const auto reducer = toolkit::typedReducers<UserState, UpdateUserInfoAction>();
    return reducer(state, action);
}

}  // namespace pelk
