#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace brel {

using RequestHeaders = std::optional<std::map<std::string, std::string>>;
// Whether a request loads a resource (0 or more: its kind) or calls an API (negative).
using ResourceJudger = std::function<int(const std::string& url, const RequestHeaders& headers)>;

// Images are resources, by the extension of the address's path.
int brelDefaultResourceJudger(const std::string& url, const RequestHeaders& headers);

}  // namespace brel
