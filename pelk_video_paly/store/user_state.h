#pragma once

#include <optional>
#include <string>

#include "toolkit/json/json.h"
#include "toolkit/store/reducer.h"

namespace pelk {

// Who is signed in in the desktop shell, and with which membership.
struct UserState {
    bool isLogin = true;
    std::string uid;
    std::string cookie;
    toolkit::Json userInfo = toolkit::Json::object();
    toolkit::Json memberInfo = toolkit::Json::object();

    static UserState initialState() { return {}; }

    struct Changes {
        std::optional<bool> isLogin;
        std::optional<std::string> uid;
        std::optional<std::string> cookie;
        std::optional<toolkit::Json> userInfo;
        std::optional<toolkit::Json> memberInfo;
    };
    UserState copyWith(const Changes& c) const;

    // "SUPER_VIP" is the super member, "Z_VIP" the super member plus.
    bool isSVip() const;
    bool isSVipPlus() const;
    bool isSVipOrPlus() const { return isSVip() || isSVipPlus(); }

    bool operator==(const UserState&) const = default;
};

struct UpdateUserInfoAction {
    UserState::Changes values;
    static UserState handler(const UserState& state, const UpdateUserInfoAction& action) {
        return state.copyWith(action.values);
    }
};

UserState userReducer(const UserState& state, const toolkit::ActionRef& action);

}  // namespace pelk
