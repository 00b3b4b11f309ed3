/*
 * Checks how a Completer hands one result, a value or an error, to those waiting on its futures,
 * and what becomes of tasks nobody awaits. The completer tests share a path: a probe observes the
 * future, the completer is completed or dropped, the test clock is flushed, and the recorded
 * outcome is read. The flush is needed because waiters resume through the event loop, so before it
 * the outcome is still open. The detach tests instead advance the clock by exact amounts and read
 * the errors the test environment has collected.
 */
#include "toolkit/async/completer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/probe.h"
#include "tests/support/test_env.h"
#include "tests/support/wait_for.h"
#include "toolkit/async/task.h"
#include "toolkit/core/errors.h"
#include "toolkit/time/clock.h"

using toolkit::CancelledError;
using toolkit::Completer;
using toolkit::Task;

namespace {

// A type of the tests' own, so that finding it again shows the original exception arrived and not
// a general replacement. Its message is what the uncaught error handler's record is compared with.
struct DiskFull : std::runtime_error {
    DiskFull() : std::runtime_error("disk full") {}
};

TEST(Completer, ValueReachesTheWaiterThroughTheEventLoop) {
    Completer<std::string> c;
    auto waiter = probe::observe(c.future());
    c.complete("ready");
    // The completer's own state changes at once, while the waiter's resumption is only queued;
    // code after complete can therefore still run before any waiter does.
    EXPECT_TRUE(c.isCompleted());
    EXPECT_FALSE(waiter->done) << "the waiter resumed inside complete";
    testenv::clock().flush();
    ASSERT_TRUE(waiter->succeeded());
    EXPECT_EQ(*waiter->value, "ready");
}

TEST(Completer, ErrorReachesTheWaiter) {
    Completer<int> c;
    auto waiter = probe::observe(c.future());
    c.completeError(DiskFull());
    testenv::clock().flush();
    ASSERT_TRUE(waiter->failed());
    EXPECT_TRUE(probe::holds<DiskFull>(waiter->error));
    // This future is taken after the failure was delivered once, so the error must stay stored and
    // not be used up by the first waiter.
    EXPECT_THROW(testenv::waitFor(c.future()), DiskFull) << "a late waiter sees the same failure";
}

TEST(Completer, EveryWaiterGetsTheValueAndLateWaitersToo) {
    // A value that a move empties: no waiter may take it from the next.
    Completer<std::string> c;
    auto first = probe::observe(c.future());
    auto second = probe::observe(c.future());
    // Forty characters exceed the inline buffer of the common standard libraries, so handing the
    // string over by move would leave an empty one for the second waiter.
    c.complete(std::string(40, 'x'));
    testenv::clock().flush();
    EXPECT_EQ(first->value, std::string(40, 'x'));
    EXPECT_EQ(second->value, std::string(40, 'x'));
    EXPECT_EQ(testenv::waitFor(c.future()), std::string(40, 'x'));
}

TEST(Completer, OnlyTheFirstCompletionCounts) {
    // `value` is compared only when `failed` is false, which is why the error row can leave it at
    // 0.
    struct Case {
        const char* name;
        std::function<void(Completer<int>&)> complete;
        bool failed;
        int value;
    };
    const std::vector<Case> cases = {
        {"value then value",
         [](Completer<int>& c) {
             c.complete(1);
             c.complete(2);
         },
         false, 1},
        {"value then error",
         [](Completer<int>& c) {
             c.complete(1);
             c.completeError(DiskFull());
         },
         false, 1},
        {"error then value",
         [](Completer<int>& c) {
             c.completeError(DiskFull());
             c.complete(2);
         },
         true, 0},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        // Completion is final, so each row needs a fresh completer. In the first row 1 is stored,
        // the later 2 is ignored without throwing, and the waiter reads 1.
        Completer<int> c;
        auto waiter = probe::observe(c.future());
        tc.complete(c);
        testenv::clock().flush();
        ASSERT_TRUE(waiter->done);
        if (tc.failed) {
            EXPECT_TRUE(probe::holds<DiskFull>(waiter->error));
        } else {
            ASSERT_FALSE(waiter->error);
            EXPECT_EQ(*waiter->value, tc.value);
        }
    }
}

TEST(Completer, VoidCompleterResumesItsWaiter) {
    Completer<void> c;
    auto waiter = probe::observe(c.future());
    // Flushing before completion shows that the waiter is really suspended; without this step an
    // early resumption would go unnoticed.
    testenv::clock().flush();
    EXPECT_FALSE(waiter->done);
    c.complete();
    testenv::clock().flush();
    EXPECT_TRUE(waiter->succeeded());
}

TEST(Completer, DroppingTheLastCopyFailsWaitersWithCancelled) {
    std::shared_ptr<probe::Outcome<int>> waiter;
    std::function<void()> callback;
    {
        Completer<int> c;
        waiter = probe::observe(c.future());
        // Capturing by copy leaves a second completer inside the callback when `c` goes out of
        // scope. The callback is never called here; merely holding it keeps the waiter pending.
        callback = [c]() mutable { c.complete(1); };
    }
    testenv::clock().flush();
    EXPECT_FALSE(waiter->done) << "a copy still held by a callback can complete it";

    // Clearing the function destroys the last copy. The cancellation also travels through the
    // loop, hence another flush before the outcome is read.
    callback = nullptr;
    testenv::clock().flush();
    ASSERT_TRUE(waiter->failed());
    EXPECT_TRUE(probe::holds<CancelledError>(waiter->error));
}

TEST(Completer, DroppingACompletedCompleterKeepsItsValue) {
    std::shared_ptr<probe::Outcome<int>> waiter;
    {
        Completer<int> c;
        waiter = probe::observe(c.future());
        // The scope ends before the loop has run, so the value must outlive the completer, and its
        // destruction must not turn the pending 3 into a cancellation.
        c.complete(3);
    }
    testenv::clock().flush();
    ASSERT_TRUE(waiter->succeeded());
    EXPECT_EQ(*waiter->value, 3);
}

// ---- detach and waitFor --------------------------------------------------------------

Task<int> failAfter(std::int64_t ms) {
    // Suspending first moves the throw to a later clock step, when the caller of detach has long
    // returned and cannot catch it.
    co_await toolkit::delay(ms);
    throw DiskFull();
}

Task<int> failNow() {
    throw DiskFull();
    // Never reached, but it makes the function a coroutine. Without it the exception would leave
    // the call itself instead of being stored in the task.
    co_return 0;
}

Task<int> succeedAfter(std::int64_t ms, std::shared_ptr<bool> ran) {
    co_await toolkit::delay(ms);
    *ran = true;
    co_return 1;
}

TEST(Detach, FailureGoesToTheUncaughtErrorHandlerWhenItHappens) {
    toolkit::detach(failAfter(50));
    // The delay is 50 ms: at 49 nothing may be reported yet, and one more millisecond brings
    // exactly one message.
    testenv::clock().advance(49);
    EXPECT_TRUE(testenv::takeUncaughtErrors().empty());
    testenv::clock().advance(1);
    EXPECT_EQ(testenv::takeUncaughtErrors(), std::vector<std::string>{"disk full"});
}

TEST(Detach, SuccessfulWorkRunsToTheEndAndReportsNothing) {
    auto ran = std::make_shared<bool>(false);
    toolkit::detach(succeedAfter(10, ran));
    testenv::clock().advance(10);
    EXPECT_TRUE(*ran);
    EXPECT_TRUE(testenv::takeUncaughtErrors().empty());
}

TEST(Detach, InvokedLambdaKeepsItsCapturesAcrossSuspensions) {
    auto seen = std::make_shared<std::string>();
    {
        const std::string label = "captured text long enough to live on the heap";
        // The captures live in the function object, not in the coroutine frame, which refers back
        // to them after the delay. Both `lambda` and `label` are gone by then, so detachInvoke has
        // to keep the function alive until the task ends.
        auto lambda = std::make_shared<std::function<toolkit::Task<void>(int)>>(
            [label, seen](int n) -> toolkit::Task<void> {
                co_await toolkit::delay(10);
                *seen = label + " " + std::to_string(n);
            });
        toolkit::detachInvoke(lambda, 7);
    }
    testenv::clock().advance(10);
    EXPECT_EQ(*seen, "captured text long enough to live on the heap 7");
}

TEST(WaitFor, RethrowsTheTasksFailureAndReturnsItsValue) {
    EXPECT_THROW(testenv::waitFor(failNow()), DiskFull);
    EXPECT_EQ(testenv::waitFor(toolkit::ready(std::string("v"))), "v");
}

}  // namespace
