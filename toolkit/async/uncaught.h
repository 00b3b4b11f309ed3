#pragma once

#include <exception>
#include <functional>
#include <string>

namespace toolkit {

using UncaughtErrorHandler = std::function<void(std::exception_ptr)>;

// The guarded scope of start-up: failures of work that nobody waits for end here.
void setUncaughtErrorHandler(UncaughtErrorHandler handler);
void reportUncaught(std::exception_ptr error);

// The text of an exception, for reports and logs.
std::string describeException(std::exception_ptr error);

}  // namespace toolkit
