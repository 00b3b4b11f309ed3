/*
 * Checks how the wall controller stores bullets and decides when they fire, without any widget.
 * Bullets are appended into buckets by minute; a fire check then compares them with the time line
 * and publishes the due ones as the waiting list of a new value. The lower bound of that check,
 * showedTimeBefore, moves forward as bullets fire and is set back when the time line rewinds. The
 * tests listen to the published values and drive the tick by advancing a test clock.
 */
#include "vell_video_plugin/component/barrage/barrage_wall_controller.h"

#include <gtest/gtest.h>

#include "tests/support/test_env.h"
#include "toolkit/async/event_loop.h"

using namespace vell;

namespace {

Bullet at(std::int64_t ms, std::string text = "x", BarrageLevel level = BarrageLevel::low) {
    return {ms, level, std::move(text)};
}

std::vector<std::int64_t> timesOf(const std::vector<Bullet>& bullets) {
    std::vector<std::int64_t> out;
    for (const auto& b : bullets) out.push_back(b.showTimeMs);
    return out;
}

// A controller with a record of every value it publishes.
struct Recorded {
    Recorded() {
        subscription = wall.listen([this](const BarrageWallValue& v) { values.push_back(v); });
    }
    // The subscription is declared last and so destroyed first: its callback writes to `values`
    // through `this`. For the same reason a Recorded must stay where it was built.
    BarrageWallController wall;
    std::vector<BarrageWallValue> values;
    toolkit::Subscription subscription;
};

}  // namespace

// A bullet is due when showedTimeBefore < showTimeMs <= time line and both times fall in the same
// minute, time / 60000. In the third case 125000 / 60000 = 2, while 70000 belongs to minute 1.
TEST(BarrageWallController, TheFireCheckPublishesTheDueBulletsOfTheCurrentMinuteOnly) {
    const struct {
        const char* name;
        std::int64_t showedBefore;  // set through play(time line)
        std::vector<std::int64_t> shows;
        std::int64_t timeLine;
        std::vector<std::int64_t> fired;
        std::int64_t showedAfter;
    } cases[] = {
        // After the bound and up to the time line inclusive.
        {"bounds", 1000, {1000, 1001, 2000, 2001}, 2000, {1001, 2000}, 2000},
        // The time line went back: firing starts again 100 ms before it.
        {"rewind", 65000, {29899, 29900, 29950, 30000, 30001}, 30000, {29950, 30000}, 30000},
        // Minute 2 alone is looked at: the unfired bullet of minute 1 stays unfired.
        {"one minute", 0, {70000, 121000, 125000}, 125000, {121000, 125000}, 125000},
        // Nothing due: nothing published and the bound stays.
        {"nothing due", 0, {90000}, 30000, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Recorded r;
        r.wall.play(c.showedBefore);
        std::vector<Bullet> bullets;
        for (auto t : c.shows) bullets.push_back(at(t, std::to_string(t)));
        r.values.clear();
        r.wall.append(bullets, c.timeLine);
        EXPECT_EQ(timesOf(*r.wall.value().waitingList), c.fired);
        EXPECT_EQ(r.wall.value().showedTimeBefore, c.showedAfter);
        EXPECT_EQ(r.wall.value().processedSize, static_cast<std::int64_t>(c.fired.size()));
        EXPECT_EQ(r.wall.value().size, static_cast<std::int64_t>(c.shows.size()));
        EXPECT_EQ(r.wall.timeLine(), c.timeLine);
    }
}

TEST(BarrageWallController, TheRewindComesBeforeTheFireCheck) {
    Recorded r;
    r.wall.play(65000);
    r.values.clear();
    r.wall.append({at(29950)}, 30000);
    // Stored (waiting list emptied), rewound, then fired.
    ASSERT_EQ(r.values.size(), 3u);
    EXPECT_EQ(r.values[0].showedTimeBefore, 65000);
    EXPECT_EQ(r.values[1].showedTimeBefore, 29900);
    EXPECT_TRUE(r.values[1].waitingList->empty());
    EXPECT_EQ(r.values[2].showedTimeBefore, 30000);
    EXPECT_EQ(timesOf(*r.values[2].waitingList), std::vector<std::int64_t>{29950});
}

TEST(BarrageWallController, ABucketKeepsABulletOnceAndDistinctBulletsAll) {
    BarrageWallController wall;
    // Paused, the append stores without firing, so the processed and waiting counts below stay 0.
    wall.pause();
    // A duplicate has the same time, text and level. A different text or level makes another
    // bullet, so three of the four are kept, in bucket 500 / 60000 = 0.
    wall.append({at(500, "a"), at(500, "a"), at(500, "b"), at(500, "a", BarrageLevel::high)}, std::nullopt);
    EXPECT_EQ(wall.bulletCount(), 3u);
    EXPECT_EQ(wall.value().size, 4);  // every appended bullet counts
    EXPECT_EQ(wall.value().bullets->toString(), "HashList{{0: 3}}");
    EXPECT_EQ(wall.value().toString(),
              "BarrageWallValue{showedTimeBefore: 0, size: 4, processed: 0, waitings: 0}");
}

TEST(BarrageWallController, TimeLineUpdatesFireOnlyWhenPlayIsRequested) {
    Recorded r;
    r.wall.append({at(5500)}, 0);
    r.values.clear();
    r.wall.updateTimeLine(6000, false);
    EXPECT_TRUE(r.values.empty());
    EXPECT_EQ(r.wall.timeLine(), 6000);
    // With play requested, the bound jumps to the given position itself. The bullet at 5500 is
    // still ahead of 5000 and has not fired.
    r.wall.updateTimeLine(5000, true);
    EXPECT_EQ(r.wall.value().showedTimeBefore, 5000);
    EXPECT_TRUE(r.wall.value().waitingList->empty());
    r.wall.updateTimeLine(5600, true);  // the bound moves to the seek first: 5500 is behind it
    EXPECT_TRUE(r.wall.value().waitingList->empty());
    // An append without bullets still runs the fire check, and 5500 lies within 5400 < t <= 5500.
    r.wall.append({}, 5500);  // a seek back rewinds to 5400
    EXPECT_EQ(timesOf(*r.wall.value().waitingList), std::vector<std::int64_t>{5500});
}

TEST(BarrageWallController, PausedOrResetItOnlyStoresAndResetKeepsTheCountAndFactor) {
    BarrageWallController wall;
    wall.updateSpeed(2.0);
    wall.pause();
    wall.append({at(100)}, 200);
    EXPECT_TRUE(wall.value().waitingList->empty());
    // While paused, the time line passed to append is not taken over either.
    EXPECT_EQ(wall.timeLine(), 0);
    wall.cacheHighLevelBullet(at(50, "h", BarrageLevel::high));
    wall.reset();
    EXPECT_EQ(wall.status(), InnerBarrageStatus::reset);
    EXPECT_EQ(wall.bulletCount(), 0u);
    EXPECT_EQ(wall.highLevelBulletCount(), 0u);
    // The reset empties both stores, but the running size and the speed factor carry on.
    EXPECT_EQ(wall.value().size, 1);
    EXPECT_EQ(wall.value().factor, 2.0);
    wall.append({at(300)}, 400);
    EXPECT_TRUE(wall.value().waitingList->empty());
    EXPECT_EQ(wall.bulletCount(), 1u);
    EXPECT_FALSE(wall.isTicking());
}

TEST(BarrageWallController, WhilePlayingTheTickMovesTheTimeLineAndFires) {
    Recorded r;
    r.wall.play(0);
    r.wall.append({at(250), at(420)}, 0);
    EXPECT_TRUE(r.wall.value().waitingList->empty());
    testenv::clock().advance(300);
    EXPECT_EQ(r.wall.timeLine(), 300);
    // The tick reached 300, which is past 250 but short of 420, so the second bullet is still
    // stored.
    EXPECT_EQ(timesOf(*r.wall.value().waitingList), std::vector<std::int64_t>{250});
    r.wall.pause();
    testenv::clock().advance(500);
    EXPECT_EQ(r.wall.timeLine(), 300);
    // Play without a time line goes on from 300; the paused 500 ms do not count. After 200 ms more
    // the time line is 500 and 420 is due.
    r.wall.play();
    testenv::clock().advance(200);
    EXPECT_EQ(timesOf(*r.wall.value().waitingList), std::vector<std::int64_t>{420});
    // A high-level bullet waiting for a track makes each tick publish for another try.
    r.wall.cacheHighLevelBullet(at(10, "h", BarrageLevel::high));
    r.values.clear();
    testenv::clock().advance(200);
    // One value for each tick: 200 ms hold two ticks, although no stored bullet is newly due.
    EXPECT_EQ(r.values.size(), 2u);
    r.wall.dispose();
    EXPECT_FALSE(r.wall.isTicking());
}
