#pragma once

#include <string>
#include <utility>
#include <vector>

namespace pelk {

// A fresh request identifier for a call about the video: the MD5 digest, in lower-case
// hex, of the file id, "-" and the epoch milliseconds.
std::string genReqId(const std::string& fid);

// The query keys every call to the AI service carries: "req_id" and "entry".
std::vector<std::pair<std::string, std::string>> aiServiceQuery(const std::string& fid);

}  // namespace pelk
