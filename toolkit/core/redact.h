#pragma once

#include <string>
#include <string_view>

namespace toolkit {

// The text with the values of secrets masked, for logs: cookies, authorizations,
// tokens, signatures and signing keys (auth_key, sig), passwords, sessions and
// tickets, wherever they stand as `name=value` (query strings, cookie headers), as
// `"name": "value"` (JSON) or as a cookie or authorization header line. A name counts
// as secret when it contains one of those words, in any case ("access_token",
// "Cookie", "x-sign"; "sig" only as the whole name). Everything else is left as it
// is, so the line stays useful.
std::string redact(std::string_view text);

// The mask written in place of a secret value.
inline constexpr std::string_view redactedMark = "***";

}  // namespace toolkit
