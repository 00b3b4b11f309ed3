#include <gtest/gtest.h>

#include "tests/support/test_env.h"
#include "toolkit/async/task.h"
#include "toolkit/time/clock.h"

using namespace toolkit;

TEST(Completer, ResumesWaiterWithValue) {
    Completer<int> c;
    auto t = c.future();
    c.complete(7);
    EXPECT_EQ(toolkit::waitFor(std::move(t)), 7);
}
