#pragma once

#include <optional>
#include <string>

#include "pelk_video_paly/store/user_state.h"

namespace pelk {

// The only change of the user slice; an absent value keeps the slice's field.
struct UpdateUserInfoAction {
    std::optional<bool> isLogin;
    std::optional<std::string> uid;
    std::optional<std::string> cookie;
    std::optional<toolkit::Json> userInfo;
    std::optional<toolkit::Json> memberInfo;
    static UserState handler(const UserState& state, const UpdateUserInfoAction& action);
};

}  // namespace pelk
