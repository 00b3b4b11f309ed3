/*
 * Runs animated values on the test clock and checks their progress, direction, callbacks and
 * timers. forward() and reverse() move towards 1 and 0 and call the done handler at the end, while
 * repeat() wraps around until stopped. A tween needs a frame timer only while it moves, so several
 * tests count pending timers after it ends, stops or loses its owner.
 */
#include "toolkit/ui/tween.h"

#include <gtest/gtest.h>

#include <QObject>
#include <algorithm>
#include <memory>
#include <vector>

#include "tests/support/test_env.h"

using toolkit::Tween;

namespace {

struct TweenTest : ::testing::Test {
    // Outlives the tweens, which are locals of the tests, except where a test uses a context of
    // its own to check the opposite order.
    QObject owner;
};

TEST_F(TweenTest, LinearMoveIsHalfWayAtHalfTheDurationAndEndsAtTheTarget) {
    Tween tween(&owner, 300);
    int done = 0;
    tween.onDone([&] { ++done; });
    tween.forward();
    testenv::clock().advance(150);
    EXPECT_DOUBLE_EQ(tween.value(), 0.5);
    EXPECT_TRUE(tween.isAnimating());
    // 310 ms in total, past the duration: the value must stop at exactly 1.0 and not overshoot.
    testenv::clock().advance(160);
    EXPECT_DOUBLE_EQ(tween.value(), 1.0);
    EXPECT_FALSE(tween.isAnimating());
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, AReversalHalfWayTakesHalfTheTimeBack) {
    Tween tween(&owner, 300);
    tween.forward();
    testenv::clock().advance(150);
    tween.reverse();
    // The speed is kept, not the duration: 75 of 300 ms is 0.25, so the value falls from 0.5 to
    // 0.25 and needs only 150 ms to get back to 0.
    testenv::clock().advance(75);
    EXPECT_DOUBLE_EQ(tween.value(), 0.25);
    testenv::clock().advance(75);
    EXPECT_DOUBLE_EQ(tween.value(), 0.0);
    // The value is already 0.0, but the end is dealt with on a frame, so one more frame may be
    // needed before the tween counts as finished.
    testenv::clock().advance(Tween::kFrameMs);
    EXPECT_FALSE(tween.isAnimating());
}

TEST_F(TweenTest, ARepeatingTurnWrapsAroundAndNeverEnds) {
    Tween turn(&owner, 1200);
    int done = 0;
    turn.onDone([&] { ++done; });
    turn.repeat();
    testenv::clock().advance(300);
    EXPECT_DOUBLE_EQ(turn.value(), 0.25);
    // 1500 ms in total is 1.25 turns, and only the fraction of 0.25 remains.
    testenv::clock().advance(1200);
    EXPECT_DOUBLE_EQ(turn.value(), 0.25);
    EXPECT_TRUE(turn.isAnimating());
    EXPECT_EQ(done, 0);
    turn.stop();
    EXPECT_EQ(testenv::clock().pendingTimers(), 0u);
}

TEST_F(TweenTest, TheCurveShapesTheValueNotTheTime) {
    Tween tween(&owner, 100, toolkit::curves::easeIn);
    tween.forward();
    testenv::clock().advance(50);
    EXPECT_DOUBLE_EQ(tween.progress(), 0.5);
    // progress() is the share of time elapsed, and the curve is applied to it afterwards: 0.5
    // cubed is 0.125.
    EXPECT_DOUBLE_EQ(tween.value(), 0.125);
}

TEST_F(TweenTest, FramesReportRisingValuesWhileMovingAndTheFinalOneLast) {
    Tween tween(&owner, 100);
    std::vector<double> seen;
    tween.onValue([&](double v) { seen.push_back(v); });
    tween.forward();
    testenv::clock().advance(200);
    ASSERT_GE(seen.size(), 5u);
    // is_sorted also accepts equal neighbours, so a repeated value passes but a step back does
    // not.
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_DOUBLE_EQ(seen.back(), 1.0);
}

// Neither an idle nor an ended tween may keep a frame timer running: a screen full
// of them would wake the UI thread sixty times a second for nothing.
TEST_F(TweenTest, AnEndedTweenLeavesNoTimer) {
    Tween tween(&owner, 300);
    EXPECT_EQ(testenv::clock().pendingTimers(), 0u);
    tween.forward();
    EXPECT_EQ(testenv::clock().pendingTimers(), 1u);
    testenv::clock().advance(400);
    EXPECT_EQ(testenv::clock().pendingTimers(), 0u);
}

TEST_F(TweenTest, AnOrphanedTweenLeavesNoTimerAndCallsNothing) {
    auto context = std::make_unique<QObject>();
    Tween tween(context.get(), 300);
    int calls = 0;
    tween.onValue([&](double) { ++calls; });
    tween.forward();
    // Turns the usual order round: the owner goes while the tween is still alive and moving. The
    // count of 0 below also means that forward() itself reports no value at once.
    context.reset();
    EXPECT_EQ(testenv::clock().pendingTimers(), 0u);
    testenv::clock().advance(400);
    EXPECT_EQ(calls, 0);
}

TEST_F(TweenTest, ADestroyedTweenLeavesNoTimer) {
    {
        Tween tween(&owner, 300);
        // Repeating, so it would never end by itself; only its destruction can stop the timer.
        tween.repeat();
    }
    EXPECT_EQ(testenv::clock().pendingTimers(), 0u);
}

TEST_F(TweenTest, JumpToPlacesTheValueAtOnceWithoutEnding) {
    Tween tween(&owner, 300);
    int done = 0;
    tween.onDone([&] { ++done; });
    tween.forward();
    testenv::clock().advance(100);
    tween.jumpTo(0.2);
    EXPECT_DOUBLE_EQ(tween.value(), 0.2);
    EXPECT_FALSE(tween.isAnimating());
    // Longer than the whole duration, so a move that had merely been paused would have ended and
    // been counted.
    testenv::clock().advance(400);
    EXPECT_EQ(done, 0);
}

TEST_F(TweenTest, ADoneHandlerMayStartTheTweenAgain) {
    Tween tween(&owner, 100);
    int done = 0;
    tween.onDone([&] {
        // Restarts only on the first end. The second end, back at 0, comes after 200 ms in total,
        // well within the 400 ms, and the tween's own clean-up after the handler must not cancel
        // the restart.
        if (++done == 1) tween.reverse();
    });
    tween.forward();
    testenv::clock().advance(400);
    EXPECT_EQ(done, 2);
    EXPECT_DOUBLE_EQ(tween.value(), 0.0);
}

}  // namespace
