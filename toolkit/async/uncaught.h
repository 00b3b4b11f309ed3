#pragma once

#include <exception>
#include <functional>
#include <string>

#include "toolkit/async/subscription.h"

namespace toolkit {

using UncaughtErrorHandler = std::function<void(std::exception_ptr)>;

// The guarded scope of start-up: failures of work that nobody waits for end here.
void setUncaughtErrorHandler(UncaughtErrorHandler handler);
const UncaughtErrorHandler& uncaughtErrorHandler();
// While a handler is installed errors go to it alone; without one (before start-up's
// guarded scope exists, or after it was dropped at exit) they go to every listener.
void reportUncaught(std::exception_ptr error);
[[nodiscard]] Subscription onUncaughtError(UncaughtErrorHandler listener);

// The text of an exception, for reports and logs.
std::string describeException(std::exception_ptr error);

}  // namespace toolkit
