#pragma once

#include <string>
#include <vector>

namespace pelk {

// The cookie text the engine sends with a stream: the login cookies the request
// service's jar would send to that address (an https or loopback host the cookie
// scope allows), then the play reply's own cookies (its Set-Cookie headers, each read
// on its own) whose domain is the stream's host, as name=value pairs, when the remote
// switch allows them; each name once, the last one set winning. The shell's whole
// cookie text never reaches the engine.
std::string streamCookieText(const std::string& url, const std::vector<std::string>& replySetCookies);

}  // namespace pelk
