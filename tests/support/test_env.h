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

// A test ends with nothing left to run: a timer still pending, posted work not run,
// or work failed by the teardown (a wait that nothing answered) fails it, naming
// what was left. A test that leaves such work on purpose says so with this.
void expectPendingAtEnd();

}  // namespace testenv
