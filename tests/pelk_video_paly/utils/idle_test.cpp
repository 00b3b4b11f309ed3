/*
 * Drives the idle tracker with simulated pointer input on a manual clock and reads back whether
 * the player's controls are hidden. The tests share the global store and the global tracker, so
 * each sets isPlaying before it moves the pointer.
 */
#include "pelk_video_paly/utils/idle.h"

#include <gtest/gtest.h>

#include "pelk_video_paly/store/app_store.h"
#include "tests/support/test_env.h"

using pelk::store;
using pelk::useIdle;

namespace {

bool controlsHidden() {
    return store().state().video.hoverOff;
}

// Moves the pointer every `everyMs` for `forMs`; returns the time of the last movement.
std::int64_t movePointer(std::int64_t forMs, std::int64_t everyMs) {
    std::int64_t last = toolkit::Clock::nowMs();
    for (std::int64_t t = 0; t <= forMs; t += everyMs) {
        useIdle().onEvent();
        last = toolkit::Clock::nowMs();
        // No step follows the final event, so the returned time is also the current time. With 400
        // over 1000 the events fall at 0, 400 and 800.
        if (t + everyMs <= forMs) testenv::clock().advance(everyMs);
    }
    return last;
}

TEST(Idle, WhilePlayingTheControlsHideThreeSecondsAfterTheLastInputWhateverTheThrottleDropped) {
    store().mutableState().video.isPlaying = true;
    // 149 and 151 sit just either side of 150. Hiding must come after 2999 ms but by 3150 ms.
    for (const std::int64_t every : {50, 70, 100, 149, 151, 400}) {
        SCOPED_TRACE(every);
        const std::int64_t last = movePointer(1000, every);
        EXPECT_FALSE(controlsHidden());
        testenv::clock().advance(last + 2999 - toolkit::Clock::nowMs());
        EXPECT_FALSE(controlsHidden());
        testenv::clock().advance(151);
        EXPECT_TRUE(controlsHidden());
        EXPECT_TRUE(useIdle().hoverOff);
        // The next input shows them again.
        testenv::clock().advance(1000);
        useIdle().onEvent();
        EXPECT_FALSE(controlsHidden());
        // Long enough for the controls to hide again before the next interval starts.
        testenv::clock().advance(5000);
    }
}

TEST(Idle, WhilePausedTheControlsNeverHide) {
    store().mutableState().video.isPlaying = false;
    movePointer(500, 100);
    testenv::clock().advance(10'000);
    EXPECT_FALSE(controlsHidden());
    EXPECT_FALSE(useIdle().hoverOff);
}

TEST(Idle, HoldOnKeepsTheControlsShownUntilTheNextInput) {
    store().mutableState().video.isPlaying = true;
    movePointer(300, 100);
    testenv::clock().advance(2000);
    useIdle().holdOn();
    // Without the hold the controls would hide about one second into this wait.
    testenv::clock().advance(60'000);
    EXPECT_FALSE(controlsHidden());

    useIdle().onEvent();
    testenv::clock().advance(3000);
    EXPECT_TRUE(controlsHidden());
}

}  // namespace
