#pragma once

#include <string>

#include "fake_cloud/http_exchange.h"
#include "toolkit/json/json.h"

namespace fake_cloud {

// The AI service's envelope and the readers of its requests, shared by its routes.

// {code 0, msg "ok", data}.
HttpAnswer aiReply(const toolkit::Json& data);
// A refusal {code, msg} under an error status.
HttpAnswer aiRefusal(int code, const std::string& msg, int status = 400);
// The request's JSON object body; empty when it has none.
toolkit::Json aiBodyOf(const HttpRequest& request);
// A text member; empty when missing or of another kind.
std::string aiTextAt(const toolkit::Json& map, const char* key);
// A name that stays a file name in a fixture folder.
bool isPlainFixtureName(const std::string& name);

}  // namespace fake_cloud
