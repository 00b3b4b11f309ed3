#pragma once

#include <functional>
#include <optional>
#include <string>

#include "toolkit/async/task.h"
#include "toolkit/channels/standard_value.h"

namespace webview_webkit {

// Handles a callback from the host: given the argument list, gives the result of an
// operation that has one, or none.
using CallbackHandler =
    std::function<toolkit::Task<std::optional<toolkit::StandardValue>>(toolkit::ValueList)>;

// Answers a callback channel of the host with `handler`: the empty list or the list of
// the one result; a failure as the three-element error list (a platform error's own
// code, message and details; any other failure as code "error" with its text). An
// empty handler removes it.
void setCallbackHandler(const std::string& group, const std::string& operation, CallbackHandler handler);

}  // namespace webview_webkit
