/*
 * Checks how a blocking wait on a task or future ends. Posted work is run and its value returned
 * or its error rethrown, while a wait that cannot end by itself throws a message saying why. The
 * two failing cases then finish what they left pending, so that nothing is still waiting after the
 * test.
 */
#include "tests/support/wait_for.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "tests/support/test_env.h"
#include "toolkit/async/completer.h"
#include "toolkit/core/errors.h"
#include "toolkit/time/clock.h"

namespace {

toolkit::Task<int> afterDelay() {
    co_await toolkit::delay(250);
    co_return 7;
}

// Waiting on fake time cannot end by waiting: say so at once, and say which timer.
TEST(WaitFor, TaskThatNeedsFakeTimeFailsAtOnceNamingThePendingTimer) {
    try {
        testenv::waitFor(afterDelay());
        FAIL() << "waitFor returned";
    } catch (const std::runtime_error& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("advance the clock"), std::string::npos) << what;
        // The message names the source file that started the delay, which is this one, so renaming
        // it means changing this text.
        EXPECT_NE(what.find("wait_for_test.cpp"), std::string::npos) << what;
        // The fake clock has not moved, so the whole 250 ms are still to go.
        EXPECT_NE(what.find("due in 250 ms"), std::string::npos) << what;
    }
    testenv::clock().advance(250);  // lets the abandoned wait end
}

TEST(WaitFor, TaskThatWaitsOnNothingPendingSaysSo) {
    toolkit::Completer<int> never;
    try {
        testenv::waitFor(never.future());
        FAIL() << "waitFor returned";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("no timer is pending"), std::string::npos) << e.what();
    }
    // Lets the abandoned wait end while the completer still exists.
    never.complete(1);
}

TEST(WaitFor, ReturnsTheValueOrRethrowsTheFailureOfPostedWork) {
    toolkit::Completer<int> value;
    // The closure refers to a local, so it has to run before the test returns; the wait below sees
    // to that.
    toolkit::post([&] { value.complete(5); });
    EXPECT_EQ(testenv::waitFor(value.future()), 5);

    toolkit::Completer<int> failing;
    toolkit::post([&] { failing.completeError(toolkit::FormatError("bad")); });
    EXPECT_THROW(testenv::waitFor(failing.future()), toolkit::FormatError);
}

}  // namespace
