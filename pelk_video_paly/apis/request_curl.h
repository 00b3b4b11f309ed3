#pragma once

#include <string>

#include "pelk_video_paly/apis/http_types.h"

namespace pelk {

// A one-line description of a reply's request for debug logs, as a curl command. The
// "Cookie" header is left out; any other cookie or authorization header keeps its
// name with the value masked, and other secrets are redacted.
std::string curl(const HttpReply& reply);

}  // namespace pelk
