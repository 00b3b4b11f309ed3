#pragma once

#include <optional>
#include <string>

namespace pelk {

// The cookie text the engine sends with a stream: the login cookies the request
// service's jar would send to that address (an https or loopback host the cookie
// scope allows), then the play reply's own cookies as name=value pairs when the
// remote switch allows them. The shell's whole cookie text never reaches the engine.
std::string streamCookieText(const std::string& url, const std::optional<std::string>& replySetCookies);

}  // namespace pelk
