/*
 * Checks the pure calculations behind frame monitoring, without a window or a clock: dropped
 * frames, frame rate, the size limit for scrollables, scroll detection and the bucket of counters.
 * Durations and the frame interval are in microseconds.
 */
#include "high_available/frame/frame_math.h"

#include <gtest/gtest.h>

using namespace ha;

namespace {

constexpr std::int64_t kInterval = 16666;

TEST(FrameMath, DroppedFramesCountWholeIntervalsOfALongFrame) {
    // A frame of exactly one interval drops nothing; a longer one drops its whole intervals, as
    // 33333 / 16666 gives 2.
    const std::pair<std::int64_t, std::int64_t> cases[] = {
        {0, 0}, {16666, 0}, {16667, 1}, {33333, 2}, {50000, 3}, {200000, 12},
    };
    for (const auto& [duration, dropped] : cases)
        EXPECT_EQ(droppedFrames(duration, kInterval), dropped) << duration;
}

TEST(FrameMath, FrameRateCountsDroppedFramesAgainstSixty) {
    // The 40000 µs frame drops 2, so two frames give 2 × 60 / (2 + 2) = 30. Without frames there
    // is no rate at all, rather than 0.
    EXPECT_DOUBLE_EQ(*calFps({16000, 40000}, kInterval), 30.0);
    EXPECT_DOUBLE_EQ(*calFps({16000, 16000, 16000}, kInterval), 60.0);
    EXPECT_FALSE(calFps({}, kInterval).has_value());
}

TEST(FrameMath, AScrollableCountsOnlyFromAQuarterOfTheWindowBothWays) {
    struct Case {
        QSize root;
        QSize viewport;
        bool tooSmall;
    };
    // 299 × 4 = 1196 just misses 1200. An empty window makes a list too small although no side
    // falls below a quarter of it.
    const Case cases[] = {
        {{1200, 678}, {300, 100}, true},   // 100 × 4 < 678
        {{1200, 678}, {300, 170}, false},  // 1200 and 680 are not below the window's sides
        {{1200, 678}, {299, 678}, true},  {{1200, 678}, {0, 678}, true}, {{0, 0}, {300, 170}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tooSmall(c.root, c.viewport), c.tooSmall)
            << c.viewport.width() << "x" << c.viewport.height();
}

TEST(FrameMath, ScrollingMeansAScrollablePresentInBothMoved) {
    const ScrollOffsets at0{{1, 0.0}, {2, 10.0}};
    const ScrollOffsets firstMoved{{1, 45.0}, {2, 10.0}};
    const ScrollOffsets otherIds{{3, 45.0}, {4, 10.0}};
    EXPECT_TRUE(isScrollByOffset(at0, firstMoved));
    EXPECT_FALSE(isScrollByOffset(at0, at0));
    EXPECT_FALSE(isScrollByOffset(at0, otherIds));
    EXPECT_FALSE(isScrollByOffset(at0, ScrollOffsets{{1, 45.0}}));  // sizes differ
    EXPECT_FALSE(isScrollByOffset(std::nullopt, at0));
}

TEST(FrameMath, ABucketIgnoresIndexesOutsideItsTwelveCounters) {
    FrameBucket bucket;
    EXPECT_TRUE(bucket.isEmpty());
    // Valid indexes run from 0 to 11; the calls with 12 and -1 leave the counters unchanged.
    bucket.add(0);
    bucket.add(11);
    bucket.add(11);
    bucket.add(12);
    bucket.set(-1, 5);
    EXPECT_FALSE(bucket.get(12).has_value());
    EXPECT_EQ(bucket.toString(), "[1,0,0,0,0,0,0,0,0,0,0,2]");
    EXPECT_FALSE(bucket.isEmpty());
}

}  // namespace
