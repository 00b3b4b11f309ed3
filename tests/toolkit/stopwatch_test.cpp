/*
 * Moves a fake clock by hand and checks that stopwatches, epoch time and timers follow it to the
 * microsecond; one test looks at the system clock instead. Elapsed times can be compared exactly
 * because fake time stands still between advances.
 */
#include "toolkit/time/stopwatch.h"

#include <gtest/gtest.h>

#include "tests/support/test_env.h"
#include "toolkit/time/clock.h"

namespace {

TEST(Stopwatch, MeasuresMicrosecondsOfTheFakeClockWhileRunning) {
    toolkit::Stopwatch watch;
    EXPECT_FALSE(watch.isRunning());
    watch.start();
    testenv::clock().advanceUs(33334);
    EXPECT_EQ(watch.elapsedMicroseconds(), 33334);
    watch.stop();
    // Time that passes while stopped is not counted: after the restart 33334 + 666 gives 34000.
    testenv::clock().advance(100);
    EXPECT_EQ(watch.elapsedMicroseconds(), 33334);
    watch.start();
    testenv::clock().advanceUs(666);
    EXPECT_EQ(watch.elapsedMicroseconds(), 34000);
    EXPECT_EQ(watch.elapsedMilliseconds(), 34);
    // Clears the count without stopping the watch, so the next 10 us are measured.
    watch.reset();
    EXPECT_EQ(watch.elapsedMicroseconds(), 0);
    testenv::clock().advanceUs(10);
    EXPECT_EQ(watch.elapsedMicroseconds(), 10);
}

TEST(Stopwatch, SubMillisecondStepsAddUpToTheEpochClockAndFireTimersWhenDue) {
    const std::int64_t start = toolkit::Clock::nowMs();
    bool fired = false;
    auto timer = toolkit::Timer::singleShot(2, [&fired] { fired = true; });
    // 1500 us is one whole millisecond, too early for a 2 ms timer. The remaining 500 us are kept,
    // so 500 more reach 2 ms.
    testenv::clock().advanceUs(1500);
    EXPECT_EQ(toolkit::Clock::nowMs(), start + 1);
    EXPECT_FALSE(fired);
    testenv::clock().advanceUs(500);
    EXPECT_EQ(toolkit::Clock::nowMs(), start + 2);
    EXPECT_TRUE(fired);
}

TEST(Stopwatch, TheSystemClockIsMonotonic) {
    // Installing null selects the system clock and returns the fake one, which is put back before
    // the check.
    auto* fake = toolkit::Clock::install(nullptr);
    const auto a = toolkit::Clock::source().monotonicUs();
    const auto b = toolkit::Clock::source().monotonicUs();
    toolkit::Clock::install(fake);
    EXPECT_LE(a, b);
}

}  // namespace
