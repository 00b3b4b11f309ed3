/*
 * Checks timers and delays, mostly on a fake clock that the tests move by hand. Advancing goes
 * from deadline to deadline, fires what is due, runs posted work between firings and ends at the
 * target time; flushing leaves the time alone. Coroutines are watched through an outcome that a
 * probe fills in, so a test can look at them before and after each step. The last tests turn to
 * the system timer and its int range. A repeating or re-armed timer has to be cancelled before its
 * test ends, or it is reported as work left behind.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <climits>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/probe.h"
#include "tests/support/test_env.h"
#include "toolkit/async/event_loop.h"
#include "toolkit/core/errors.h"
#include "toolkit/time/clock.h"
#include "toolkit/time/fake_clock.h"

using toolkit::Clock;
using toolkit::Task;
using toolkit::Timer;

namespace {

// Fake milliseconds since the test started.
std::int64_t elapsed(std::int64_t start) {
    return Clock::nowMs() - start;
}

TEST(Clock, NowMovesOnlyWithAdvance) {
    const auto start = Clock::nowMs();
    EXPECT_EQ(Clock::nowMs(), testenv::clock().nowMs());
    testenv::clock().flush();
    EXPECT_EQ(elapsed(start), 0);
    testenv::clock().advance(250);
    EXPECT_EQ(elapsed(start), 250);
    testenv::clock().advance(0);
    EXPECT_EQ(elapsed(start), 250);
}

TEST(Timer, SingleShotFiresOnceAtItsDeadline) {
    const auto start = Clock::nowMs();
    std::vector<std::int64_t> firedAt;
    auto timer = Timer::singleShot(100, [&] { firedAt.push_back(elapsed(start)); });
    EXPECT_TRUE(timer.isActive());

    // One short of the deadline nothing may fire; the single millisecond that follows reaches it.
    testenv::clock().advance(99);
    EXPECT_TRUE(firedAt.empty());
    testenv::clock().advance(1);
    EXPECT_EQ(firedAt, std::vector<std::int64_t>{100});
    testenv::clock().advance(1000);
    EXPECT_EQ(firedAt, std::vector<std::int64_t>{100});
    EXPECT_FALSE(timer.isActive());
    // The tick counts firings, and it can still be read after the timer has ended.
    EXPECT_EQ(timer.tick(), 1);
}

TEST(Timer, CancelledOrDroppedHandles) {
    int cancelled = 0;
    int dropped = 0;
    auto timer = Timer::singleShot(10, [&] { ++cancelled; });
    Timer::singleShot(10, [&] { ++dropped; });  // the handle is dropped at once
    timer.cancel();
    EXPECT_FALSE(timer.isActive());
    testenv::clock().advance(10);
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(dropped, 1) << "dropping the handle stopped the timer";
    EXPECT_EQ(testenv::clock().pendingTimers(), 0u);
}

TEST(Timer, PeriodicFiresEveryIntervalUntilCancelled) {
    const auto start = Clock::nowMs();
    std::vector<std::int64_t> firedAt;
    auto timer = Timer::periodic(30, [&] { firedAt.push_back(elapsed(start)); });

    // 100 ms hold the firings at 30, 60 and 90. The next is due at 120 whatever the size of the
    // steps, so the 20 ms below are enough to reach it.
    testenv::clock().advance(100);
    EXPECT_EQ(firedAt, (std::vector<std::int64_t>{30, 60, 90}));
    EXPECT_EQ(timer.tick(), 3);
    testenv::clock().advance(20);
    EXPECT_EQ(firedAt.back(), 120);

    timer.cancel();
    testenv::clock().advance(1000);
    EXPECT_EQ(firedAt.size(), 4u);
    EXPECT_EQ(testenv::clock().pendingTimers(), 0u);
}

TEST(Timer, PeriodicCancelledFromItsOwnCallback) {
    int fired = 0;
    // Declared first so that the callback can refer to it; the timer assigned below is the one it
    // cancels.
    Timer timer;
    timer = Timer::periodic(10, [&] {
        // Cancelling during the second firing must also prevent the re-arming, or the 1000 ms
        // would bring 100 firings.
        if (++fired == 2) timer.cancel();
    });
    testenv::clock().advance(1000);
    EXPECT_EQ(fired, 2);
    EXPECT_FALSE(timer.isActive());
    EXPECT_EQ(testenv::clock().pendingTimers(), 0u);
}

TEST(Timer, EqualDeadlinesFireInSchedulingOrder) {
    std::vector<std::string> order;
    auto a = Timer::singleShot(50, [&] { order.push_back("a@50"); });
    auto b = Timer::singleShot(20, [&] { order.push_back("b@20"); });
    auto c = Timer::singleShot(50, [&] { order.push_back("c@50"); });
    // Re-armed at 25, so its second deadline (50) was scheduled after a and c.
    auto p = Timer::periodic(25, [&] { order.push_back("p"); });
    auto d = Timer::singleShot(50, [&] { order.push_back("d@50"); });
    testenv::clock().advance(50);
    // Deadlines come first, 20 and then 25; the four due at 50 follow in the order they were
    // scheduled.
    EXPECT_EQ(order, (std::vector<std::string>{"b@20", "p", "a@50", "c@50", "d@50", "p"}));
    p.cancel();
}

TEST(Timer, TimersScheduledByCallbacksFireWithinTheSameAdvance) {
    const auto start = Clock::nowMs();
    std::vector<std::int64_t> firedAt;
    toolkit::Timer last;
    std::function<void()> chain = [&] {
        firedAt.push_back(elapsed(start));
        // Counted from the time of this firing, so the chain is due at 10, 20, 30 and 40. The
        // handle is kept to cancel the last link.
        last = Timer::singleShot(10, chain);
    };
    Timer::singleShot(10, chain);
    // A timer of 0 ms does not fire inside the call but at the start of the next advance. The
    // minus sign would make a late firing show up as a negative number.
    Timer::singleShot(0, [&] { firedAt.push_back(-elapsed(start)); });

    testenv::clock().advance(35);
    EXPECT_EQ(firedAt, (std::vector<std::int64_t>{0, 10, 20, 30}));
    EXPECT_EQ(elapsed(start), 35);
    EXPECT_EQ(testenv::clock().pendingTimers(), 1u) << "the one due at 40 waits for the next advance";
    testenv::clock().advance(5);
    EXPECT_EQ(firedAt.back(), 40);
    // The firing at 40 armed another timer for 50, which must not be left behind.
    last.cancel();
}

TEST(Timer, PostedWorkRunsBetweenFirings) {
    std::vector<std::string> order;
    Timer::singleShot(10, [&] {
        order.push_back("first");
        // Both timers are due at 10, yet this work runs before the second one fires, as it would
        // between two turns of an event loop.
        toolkit::post([&] { order.push_back("posted by first"); });
    });
    Timer::singleShot(10, [&] { order.push_back("second"); });
    testenv::clock().advance(10);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "posted by first", "second"}));
}

TEST(Timer, AdvanceFromInsideACallbackNeverTurnsTheClockBack) {
    const auto start = Clock::nowMs();
    std::vector<std::int64_t> seen;
    // Fires at 10 and moves the time to 110, past the target of 50 that the outer advance is still
    // heading for.
    Timer::singleShot(10, [&] { testenv::clock().advance(100); });
    Timer::singleShot(200, [&] { seen.push_back(elapsed(start)); });
    testenv::clock().advance(50);
    EXPECT_EQ(elapsed(start), 110) << "the outer advance took the clock back to its own target";
    // 110 + 90 = 200, exactly the deadline of the second timer.
    testenv::clock().advance(90);
    EXPECT_EQ(seen, std::vector<std::int64_t>{200});
}

TEST(Timer, ThrowingCallbackIsReportedAndTimeStillMoves) {
    const auto start = Clock::nowMs();
    int later = 0;
    Timer::singleShot(10, [] { throw std::runtime_error("callback failed"); });
    Timer::singleShot(20, [&] { ++later; });
    testenv::clock().advance(30);
    // The exception does not leave advance; it is collected, and taking it here lets the test go
    // on to check the later timer.
    EXPECT_EQ(testenv::takeUncaughtErrors(), std::vector<std::string>{"callback failed"});
    EXPECT_EQ(later, 1);
    EXPECT_EQ(elapsed(start), 30);
}

// ---- delay ---------------------------------------------------------------------------

Task<std::vector<std::int64_t>> twoDelays(std::int64_t start) {
    std::vector<std::int64_t> at;
    co_await toolkit::delay(100);
    at.push_back(elapsed(start));
    // The second wait starts when the first one ends, so it is over at 100 + 50 = 150.
    co_await toolkit::delay(50);
    at.push_back(elapsed(start));
    co_return at;
}

TEST(Delay, ResumesAtTheRightFakeTime) {
    const auto start = Clock::nowMs();
    auto run = probe::observe(twoDelays(start));
    testenv::clock().advance(99);
    EXPECT_FALSE(run->done);
    testenv::clock().advance(1);
    // The first wait has ended at 100, but the coroutine is now in its second.
    EXPECT_FALSE(run->done);
    testenv::clock().advance(50);
    ASSERT_TRUE(run->succeeded());
    EXPECT_EQ(*run->value, (std::vector<std::int64_t>{100, 150}));
}

TEST(Delay, ChainedDelaysFinishWithinOneAdvance) {
    const auto start = Clock::nowMs();
    auto run = probe::observe(twoDelays(start));
    testenv::clock().advance(150);
    ASSERT_TRUE(run->succeeded());
    // The recorded times are the deadlines themselves, not twice the 150 of the target, because
    // the clock stops at each deadline on its way.
    EXPECT_EQ(*run->value, (std::vector<std::int64_t>{100, 150}));
}

TEST(Delay, WaiterEndsWithCancelledWhenItsClockGoesAway) {
    // Lives outside the block so that the outcome can be read after the clock is gone.
    std::shared_ptr<probe::Outcome<void>> run;
    {
        // Becomes the current clock for this block, so the delay below waits on it; its end gives
        // the place back to the one before.
        toolkit::FakeClock local;
        run = probe::observe(toolkit::delay(100));
        local.advance(50);
        EXPECT_FALSE(run->done);
    }
    EXPECT_EQ(&Clock::source(), &testenv::clock()) << "the previous clock was not restored";
    // Runs posted work, so that the waiter's failure has arrived before the outcome is read.
    toolkit::drainPosted();
    ASSERT_TRUE(run->failed()) << "the delay's frame would never end";
    EXPECT_TRUE(probe::holds<toolkit::CancelledError>(run->error));
}

// In production a deleteLater runs once control is back in the event loop; a test
// moving time by hand must see the same, or a QPointer checked after a wait would
// find the object alive in the test and gone in the field.
class Worker : public QObject {
public:
    Task<std::string> waitThenLook() {
        // Kept in the coroutine's frame and cleared by Qt when the object is deleted. After the
        // wait only this pointer is looked at, as the object itself may be gone.
        QPointer<Worker> self(this);
        co_await toolkit::delay(10);
        co_return self ? std::string("alive") : std::string("gone");
    }
};

TEST(FakeClock, AdvanceRunsDeferredDeletesAsTheEventLoopWould) {
    auto* worker = new Worker;
    auto out = probe::observe(worker->waitThenLook());
    // Asks for deletion at 5, halfway through the wait, so the object must be gone when the
    // coroutine wakes at 10.
    Timer::singleShot(5, [worker] { worker->deleteLater(); });
    testenv::clock().advance(10);
    ASSERT_TRUE(out->succeeded());
    EXPECT_EQ(*out->value, "gone");
}

TEST(FakeClock, DeferredDeleteWaitsForTheOutermostAdvance) {
    QPointer<QObject> object(new QObject);
    bool aliveAfterNestedAdvance = false;
    Timer::singleShot(1, [&] {
        object->deleteLater();
        // The object is already marked for deletion, but this inner advance must leave it alone,
        // as the callback goes on to look at it.
        testenv::clock().advance(1);  // a callback that moves time itself
        aliveAfterNestedAdvance = !object.isNull();
    });
    testenv::clock().advance(5);
    EXPECT_TRUE(aliveAfterNestedAdvance) << "deleted under the callback still using it";
    EXPECT_TRUE(object.isNull());
}

TEST(Timer, ContextGoneBeforeTheTimerFiresCancelsIt) {
    struct Case {
        const char* name;
        bool periodic;
    };
    for (const auto& c : {Case{"single shot", false}, Case{"periodic", true}}) {
        SCOPED_TRACE(c.name);
        int fired = 0;
        auto* context = new QObject;
        auto timer = c.periodic ? Timer::periodic(10, context, [&] { ++fired; })
                                : Timer::singleShot(10, context, [&] { ++fired; });
        // One firing while the context is alive. After it the single shot is finished, but the
        // periodic timer is armed again for 20.
        testenv::clock().advance(10);
        EXPECT_EQ(fired, 1);
        EXPECT_EQ(timer.tick(), 1);
        // Takes effect at once, without a flush: the handle is inactive and no timer is pending.
        // Otherwise the periodic one would fire five more times in the 50 ms below.
        delete context;
        EXPECT_FALSE(timer.isActive());
        EXPECT_EQ(testenv::clock().pendingTimers(), 0u);
        testenv::clock().advance(50);
        EXPECT_EQ(fired, 1);
    }
}

TEST(Timer, ScopedTimerStopsWithItsHolder) {
    int fired = 0;
    {
        // Unlike a plain handle, which can be dropped while its timer runs on, this one ends the
        // timer when the block closes. Firings at 10 and 20 fit into the 25 ms.
        toolkit::ScopedTimer held = Timer::periodic(10, [&] { ++fired; });
        testenv::clock().advance(25);
        EXPECT_EQ(held.tick(), 2);
    }
    testenv::clock().advance(100);
    EXPECT_EQ(fired, 2);
    EXPECT_EQ(testenv::clock().pendingTimers(), 0u);
}

TEST(Timer, SystemArmingsNeverWrapPastTheIntRange) {
    struct Case {
        std::int64_t remaining;
        int arming;
    };
    // The low 32 bits of this number are zero, so cut to an int it would be 0, and 10 more would
    // be 10. Both must be held at INT_MAX instead, and a time already past is armed as 0.
    const std::int64_t big = std::int64_t{1} << 32;
    for (const auto& c :
         {Case{-5, 0}, Case{0, 0}, Case{1500, 1500}, Case{INT_MAX, INT_MAX},
          Case{std::int64_t{INT_MAX} + 1, INT_MAX}, Case{big, INT_MAX}, Case{big + 10, INT_MAX}}) {
        EXPECT_EQ(toolkit::nextSystemArming(c.remaining), c.arming) << c.remaining;
    }
}

// 2^32 ms cut to an int is 0: the wait would end on the next loop turn, not in 49 days.
TEST(Timer, SystemTimerLongerThanTheIntRangeDoesNotFireEarly) {
    // Takes the fake clock out and keeps it, so that it can be put back at the end.
    auto* fake = Clock::install(nullptr);
    bool fired = false;
    auto timer = Timer::singleShot(std::int64_t{1} << 32, [&] { fired = true; });
    // Real turns of the event loop, in which a wait cut down to 0 would get its chance to fire.
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    EXPECT_FALSE(fired);
    EXPECT_TRUE(timer.isActive());
    // Cancelled before the fake clock returns, so the long wait does not outlast the test.
    timer.cancel();
    Clock::install(fake);
}

}  // namespace
