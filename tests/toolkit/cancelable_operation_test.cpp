/*
 * Checks an operation that wraps a task and can be abandoned before the task ends. Tests finish
 * the work by hand through a completer and watch two views of the result: value(), which fails on
 * cancellation, and valueOrCancellation(), which gives a fallback instead. Whichever comes first,
 * completion or cancellation, settles the operation, and the later one changes nothing.
 */
#include "toolkit/async/cancelable_operation.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>

#include "tests/support/probe.h"
#include "tests/support/test_env.h"
#include "tests/support/wait_for.h"
#include "toolkit/async/completer.h"
#include "toolkit/async/task.h"
#include "toolkit/core/errors.h"

using toolkit::CancelableOperation;
using toolkit::CancelledError;
using toolkit::Completer;

namespace {

struct Timeout : std::runtime_error {
    Timeout() : std::runtime_error("timeout") {}
};

// An operation whose work the test finishes by hand, counting the cancel callbacks.
struct CancelableOperationTest : ::testing::Test {
    // The order of the members matters: the operation is built last, from this completer's future
    // and the shared counter.
    Completer<int> work;
    std::shared_ptr<int> cancels = std::make_shared<int>(0);
    // The callback holds its own share of the counter, so it stays valid for as long as the
    // operation keeps the callback.
    CancelableOperation<int> op = CancelableOperation<int>::fromTask(work.future(), [c = cancels] { ++*c; });
};

TEST_F(CancelableOperationTest, YieldsTheWorksValue) {
    auto value = probe::observe(op.value());
    auto orCancel = probe::observe(op.valueOrCancellation(-1));
    work.complete(42);
    testenv::clock().flush();
    EXPECT_TRUE(op.isCompleted());
    EXPECT_EQ(value->value, 42);
    EXPECT_EQ(orCancel->value, std::optional<int>(42));
    EXPECT_EQ(*cancels, 0);
}

TEST_F(CancelableOperationTest, PassesTheWorksFailureOn) {
    auto value = probe::observe(op.value());
    auto orCancel = probe::observe(op.valueOrCancellation(-1));
    work.completeError(Timeout());
    testenv::clock().flush();
    EXPECT_TRUE(probe::holds<Timeout>(value->error));
    // The fallback stands in for a cancellation only; a failure of the work is passed on, not
    // replaced by -1.
    EXPECT_TRUE(probe::holds<Timeout>(orCancel->error));
}

TEST_F(CancelableOperationTest, CancelGivesTheFallbackAtOnceAndCallsOnCancelOnce) {
    auto waiting = probe::observe(op.valueOrCancellation(-1));
    // Without a fallback a cancellation gives an empty optional, which still counts as success.
    auto waitingNoFallback = probe::observe(op.valueOrCancellation());
    op.cancel();
    // A repeated cancel must not run the callback again, so the count stays at 1.
    op.cancel();
    testenv::clock().flush();
    EXPECT_TRUE(op.isCanceled());
    EXPECT_EQ(*cancels, 1);
    ASSERT_TRUE(waiting->succeeded()) << "still waiting for the abandoned work";
    EXPECT_EQ(*waiting->value, std::optional<int>(-1));
    ASSERT_TRUE(waitingNoFallback->succeeded());
    EXPECT_EQ(*waitingNoFallback->value, std::nullopt);

    // Asking after the cancel works too, and each caller gets its own fallback: -2 here, though
    // the earlier one got -1.
    auto late = probe::observe(op.valueOrCancellation(-2));
    testenv::clock().flush();
    EXPECT_EQ(late->value, std::optional<int>(-2));
}

TEST_F(CancelableOperationTest, ValueFailsWithCancelledWithoutWaitingForTheWork) {
    auto waiting = probe::observe(op.value());
    op.cancel();
    testenv::clock().flush();
    // The work is never completed in this test, so only the cancel can have ended the wait.
    ASSERT_TRUE(waiting->failed()) << "value() hangs until the abandoned work ends";
    EXPECT_TRUE(probe::holds<CancelledError>(waiting->error));

    auto late = probe::observe(op.value());
    testenv::clock().flush();
    EXPECT_TRUE(probe::holds<CancelledError>(late->error));
}

TEST_F(CancelableOperationTest, ResultArrivingAfterCancelIsIgnored) {
    op.cancel();
    // The abandoned work can still finish. Its 42 is dropped, and the operation stays cancelled
    // for callers that ask later.
    work.complete(42);
    testenv::clock().flush();
    EXPECT_FALSE(op.isCompleted());
    auto value = probe::observe(op.value());
    auto orCancel = probe::observe(op.valueOrCancellation(-1));
    testenv::clock().flush();
    EXPECT_TRUE(probe::holds<CancelledError>(value->error));
    EXPECT_EQ(orCancel->value, std::optional<int>(-1));
    EXPECT_EQ(*cancels, 1);
}

TEST_F(CancelableOperationTest, CancelAfterCompletionChangesNothing) {
    work.complete(42);
    // Lets the operation take in the result, so that the cancel below really comes after
    // completion.
    testenv::clock().flush();
    op.cancel();
    EXPECT_FALSE(op.isCanceled());
    EXPECT_EQ(*cancels, 0);
    // The result is already there, so waitFor needs no time to pass.
    EXPECT_EQ(testenv::waitFor(op.value()), 42);
    EXPECT_EQ(testenv::waitFor(op.valueOrCancellation(-1)), std::optional<int>(42));
}

// A void operation has no value to hand over, so the inner optional alone tells finishing (filled)
// from cancellation (empty). The outer one, in the probe's outcome, only says that the observed
// task succeeded.
TEST(CancelableOperationVoid, CompletesAndCancels) {
    Completer<void> done;
    // No cancel callback is given here; it is optional.
    auto op = CancelableOperation<void>::fromTask(done.future());
    auto value = probe::observe(op.valueOrCancellation());
    done.complete();
    testenv::clock().flush();
    ASSERT_TRUE(value->succeeded()) << toolkit::describeException(value->error);
    EXPECT_TRUE(value->value->has_value()) << "a finished void operation is not a cancellation";

    Completer<void> never;
    auto cancelled = CancelableOperation<void>::fromTask(never.future());
    auto orCancel = probe::observe(cancelled.valueOrCancellation());
    cancelled.cancel();
    testenv::clock().flush();
    ASSERT_TRUE(orCancel->succeeded());
    EXPECT_FALSE(orCancel->value->has_value());
}

}  // namespace
