#pragma once

#include <exception>
#include <string>
#include <vector>

#include "toolkit/time/fake_clock.h"

namespace testenv {

// The fake clock installed for the running test.
toolkit::FakeClock& clock();

// Failures that reached the uncaught-error handler during the running test. A test
// that expects some takes them; any left at the end of a test fail it.
std::vector<std::string> takeUncaughtErrors();

}  // namespace testenv
