#pragma once

#include <string>

#include "toolkit/json/json.h"

namespace pelk {

// Who is signed in in the desktop shell, and with which membership.
struct UserState {
    bool isLogin = true;
    std::string uid;
    std::string cookie;
    toolkit::Json userInfo = toolkit::Json::object();
    toolkit::Json memberInfo = toolkit::Json::object();

    static UserState initialState() { return {}; }

    // "SUPER_VIP" is the super member, "Z_VIP" the super member plus.
    bool isSVip() const;
    bool isSVipPlus() const;
    bool isSVipOrPlus() const { return isSVip() || isSVipPlus(); }

    bool operator==(const UserState&) const = default;
};

}  // namespace pelk
