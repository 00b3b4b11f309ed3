/*
 * Derives the membership tier from the login flag and the member data.
 */
#include "pelk_video_paly/store/user_state.h"

#include "pelk_video_paly/utils/tools.h"

namespace pelk {
namespace {
// Signed-out users never match, even if memberInfo still holds a tier from before.
bool isTier(const UserState& s, const char* tier) {
    return s.isLogin && s.memberInfo.is_object() && !s.memberInfo.empty() &&
           ToolsExt::getString(s.memberInfo, "member_type") == tier;
}
}  // namespace

bool UserState::isSVip() const {
    return isTier(*this, "SUPER_VIP");
}
bool UserState::isSVipPlus() const {
    return isTier(*this, "Z_VIP");
}

}  // namespace pelk
