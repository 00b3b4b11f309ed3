/*
 * Checks the widget that places bullets on tracks, moves them and paints them. Each wall has its
 * own controller: a bullet appended there is published when due, and the wall then looks for a
 * free track and starts an animation across its width. Used tracks are kept as bits in one 64-bit
 * word, which limits how many there can be. The clock is moved by hand, so positions, track
 * release and cleanup can be checked at exact times, and painting goes into an image whose pixels
 * are read.
 */
#include "vell_video_plugin/component/barrage/barrage_wall.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>

#include "tests/support/app_font.h"
#include "tests/support/test_env.h"
#include "toolkit/async/event_loop.h"

using namespace vell;

namespace {

// A shown wall over its own controller, with the pinned font.
class BarrageWallTest : public ::testing::Test {
protected:
    // Replaces any earlier wall together with its controller, so a test that loops over cases
    // starts each one with an unused time line and fresh tracks.
    void makeWall(int width, int height, std::optional<double> layerHeight = std::nullopt,
                  int safeBottom = 0) {
        wall = std::make_unique<BarrageWall>();
        wall->setFont(testenv::pinAppFont());
        wall->setLayerHeight(layerHeight);
        wall->setSafeBottomHeight(safeBottom);
        wall->resize(width, height);
        wall->show();
        toolkit::drainPosted();
    }
    BarrageWallController& controller() { return *wall->controller(); }
    // Appends a bullet due at once.
    void fire(const std::string& text, BarrageLevel level = BarrageLevel::low) {
        const auto t = controller().timeLine().value_or(0) + 1;
        controller().append({{t, level, text}}, t);
    }
    std::size_t running() const { return wall->bulletViews().size(); }

    std::unique_ptr<BarrageWall> wall;
};

// Gives a word with the lowest tracks + 1 bits set: for 8 tracks (2 << 8) - 1 = 511. At 63 tracks
// the shift runs out of the word, leaving 0, and the unsigned subtraction wraps to all ones.
std::uint64_t mask(int tracks) {
    return (std::uint64_t{2} << tracks) - 1;
}

}  // namespace

TEST_F(BarrageWallTest, TheLayerHeightGivesTheTracksTheirMaskAndDelays) {
    const struct {
        int viewHeight;
        std::optional<double> layerHeight;
        int safeBottom;
        int tracks;
        std::uint64_t mask;
    } cases[] = {
        {200, std::nullopt, 0, 8, 511},
        {300, 210.7, 84, 5, 63},
        {40, std::nullopt, 0, 1, 3},
        {0, std::nullopt, 0, 0, 1},
        // 1,575 px and more would need more bits than the word has.
        {1600, std::nullopt, 0, 63, ~std::uint64_t{0}},
        {2000, std::nullopt, 0, 63, ~std::uint64_t{0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.viewHeight);
        makeWall(800, c.viewHeight, c.layerHeight, c.safeBottom);
        fire("first");
        ASSERT_TRUE(wall->tracks().computed());
        EXPECT_EQ(wall->tracks().totalChannels(), c.tracks);
        EXPECT_EQ(wall->tracks().channelMask(), c.mask);
        // There is one delay more than there are tracks, just as the mask has one bit more.
        ASSERT_EQ(wall->tracks().channelDelays().size(), static_cast<std::size_t>(c.tracks + 1));
        for (int d : wall->tracks().channelDelays()) EXPECT_TRUE(d >= 0 && d < 3000) << d;
    }
}

TEST_F(BarrageWallTest, ALowerLayerLaterKeepsTheDelaysDrawnFirst) {
    makeWall(800, 200);
    fire("a");
    const auto first = wall->tracks().channelDelays();
    wall->setLayerHeight(100.0);
    fire("b");
    EXPECT_EQ(wall->tracks().totalChannels(), 4);
    const auto& now = wall->tracks().channelDelays();
    // The first placement drew 8 + 1 = 9 delays. The lower layer has 100 / 25 = 4 tracks and adds
    // 5 more behind them, so the list grows to 14 and its start is unchanged.
    ASSERT_EQ(now.size(), first.size() + 5);
    EXPECT_TRUE(std::equal(first.begin(), first.end(), now.begin()));
}

TEST_F(BarrageWallTest, WithEveryTrackTakenAHighBulletWaitsAndALowOneIsDropped) {
    makeWall(800, 200);
    fire("the first bullet, long enough to hold its track");
    // The tracks exist once the first bullet has been placed; all nine bits are then marked used
    // by hand, so the search finds nothing.
    wall->tracks().setUsedChannel(mask(8));
    const auto before = running();
    fire("low");
    fire("high", BarrageLevel::high);
    EXPECT_EQ(running(), before);
    EXPECT_EQ(wall->tracks().usedChannel(), mask(8));
    ASSERT_EQ(controller().highLevelBullets().size(), 1u);
    EXPECT_EQ(controller().highLevelBullets()[0].text, "high");
    EXPECT_TRUE(controller().highLevelBulletCount() > 0);
    // Once tracks free, the next placement puts the waiting high bullet first. (The
    // search probes all tracks but the one before its random start: two free tracks
    // make sure one is found.)
    wall->tracks().setUsedChannel(mask(8) & ~std::uint64_t{(1 << 3) | (1 << 5)});
    testenv::clock().advance(BarrageWallController::kTickMs);
    // One more and not two: the low bullet was dropped for good, while the high one had been
    // queued.
    EXPECT_EQ(running(), before + 1);
    EXPECT_EQ(wall->bulletViews().back()->bullet.text, "high");
    const int track = wall->bulletViews().back()->track;
    EXPECT_TRUE(track == 3 || track == 5) << track;
    EXPECT_TRUE(controller().highLevelBullets().empty());
}

TEST_F(BarrageWallTest, ATrackFreesOnceItsBulletMovedClearOfItsWidthAndAGap) {
    makeWall(800, 40);  // one track reachable: 0
    fire("first bullet");
    ASSERT_EQ(running(), 1u);
    const auto& pos = *wall->bulletViews()[0]->pos;
    EXPECT_GT(pos.width, 50.0);
    while (true) {
        testenv::clock().advance(toolkit::Tween::kFrameMs);
        // The track is free once the bullet's trailing edge is more than 8 px inside the right
        // edge. A bullet 100 px wide holds it until it has moved more than 108 px.
        if (pos.distance - pos.width > 8.0) break;
        fire("too soon");
        ASSERT_EQ(running(), 1u) << "placed at " << pos.distance;
    }
    fire("next");
    ASSERT_EQ(running(), 2u);
    // The attempts made too soon were dropped and not queued, so the second view is the bullet
    // fired last.
    EXPECT_EQ(wall->bulletViews()[1]->bullet.text, "next");
    EXPECT_EQ(wall->bulletViews()[1]->track, 0);
}

TEST_F(BarrageWallTest, PauseHoldsTheBulletsAndPlayGoesOnFromThere) {
    makeWall(800, 200);
    fire("moving");
    const auto& view = *wall->bulletViews()[0];
    // The animation is linear, so one speed in px per ms predicts the position at any moment.
    const double perMs = view.travel / static_cast<double>(view.animation->durationMs());
    testenv::clock().advance(1008);
    const double moved = view.pos->distance;
    EXPECT_NEAR(moved, 1008 * perMs, 1e-6);
    controller().pause();
    testenv::clock().advance(2000);
    // A frame is forced during the pause to show that drawing alone does not move the bullet.
    wall->advanceFrame();
    EXPECT_EQ(view.pos->distance, moved);
    controller().play();
    testenv::clock().advance(496);
    EXPECT_NEAR(view.pos->distance, moved + 496 * perMs, 1e-6);
}

TEST_F(BarrageWallTest, ResetFreesEveryTrackAtOnceAndEmptiesTheWallAfterTheNextFrame) {
    makeWall(800, 200);
    // Bullets fired at the same moment cannot share a track, so these five take five of the 200 /
    // 25 = 8 tracks.
    for (int i = 0; i < 5; ++i) fire("b" + std::to_string(i));
    EXPECT_NE(wall->tracks().usedChannel(), 0u);
    controller().reset();
    EXPECT_EQ(wall->tracks().usedChannel(), 0u);
    // The reset clears the track bits at once but leaves the views until a frame has passed.
    EXPECT_EQ(running(), 5u);
    testenv::clock().advance(toolkit::Tween::kFrameMs);
    EXPECT_EQ(running(), 0u);
}

TEST_F(BarrageWallTest, FinishedBulletsAreCollectedByTheCleanup) {
    makeWall(800, 200);
    fire("one");
    const auto duration = wall->bulletViews()[0]->animation->durationMs();
    testenv::clock().advance(duration);
    // The cleanup may or may not have run at the very moment the animation ends, so both outcomes
    // are accepted; 100 ms later the view must be gone.
    EXPECT_TRUE(wall->bulletViews().empty() || wall->bulletViews()[0]->completed());
    testenv::clock().advance(100);
    EXPECT_TRUE(wall->bulletViews().empty());
}

TEST_F(BarrageWallTest, DisabledItPublishesButPlacesAndShowsNothing) {
    makeWall(400, 100);
    fire("shown");
    controller().disable();
    std::vector<BarrageWallValue> values;
    auto sub = controller().listen([&](const BarrageWallValue& v) { values.push_back(v); });
    fire("hidden");
    EXPECT_FALSE(values.empty());
    EXPECT_EQ(values.back().waitingList->size(), 1u);
    // The one view is the bullet placed before the wall was disabled; the hidden one was published
    // without being placed.
    EXPECT_EQ(running(), 1u);
    // Gives the earlier bullet time to enter from the right, so that an empty image shows the wall
    // hides it and not that it is still outside.
    testenv::clock().advance(1000);
    QImage image(400, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    wall->paintBullets(painter);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) ASSERT_EQ(qAlpha(image.pixel(x, y)), 0) << x << "," << y;
}

// Painted at the track's height, entering from the right edge, at the wall's opacity.
TEST_F(BarrageWallTest, ABulletIsWhiteTextOnItsTrackMovingLeft) {
    makeWall(400, 100);
    fire("弹幕 danmaku");
    const auto& view = *wall->bulletViews()[0];
    testenv::clock().advance(1600);  // about a third of the way across
    const auto paint = [&](double opacity) {
        wall->setOpacity(opacity);
        QImage image(400, 100, QImage::Format_ARGB32_Premultiplied);
        // On black, the grey value of a white pixel directly shows the opacity it was painted
        // with.
        image.fill(Qt::black);
        QPainter painter(&image);
        wall->paintBullets(painter);
        return image;
    };
    const QImage image = paint(1.0);
    QRect lit;
    int brightest = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int v = qGray(image.pixel(x, y));
            brightest = std::max(brightest, v);
            // Collects the bounding box of the clearly lit pixels; the threshold leaves out the
            // faint edges of the glyphs.
            if (v > 128) lit |= QRect(x, y, 1, 1);
        }
    EXPECT_EQ(brightest, 255);
    const double x = view.x();
    // The position is fractional, so it is rounded outwards to whole pixels before comparing.
    EXPECT_GE(lit.left(), std::floor(x));
    EXPECT_LE(lit.right(), std::ceil(x + view.pos->width));
    EXPECT_GE(lit.top(), view.track * 25);
    EXPECT_LE(lit.bottom(), view.track * 25 + 25);
    EXPECT_LT(x, 400.0);
    const QImage faded = paint(0.5);
    int fadedBrightest = 0;
    for (int y = 0; y < faded.height(); ++y)
        for (int x2 = 0; x2 < faded.width(); ++x2)
            fadedBrightest = std::max(fadedBrightest, qGray(faded.pixel(x2, y)));
    // White at half opacity over black gives about 255 * 0.5 = 127.5; the tolerance covers
    // rounding.
    EXPECT_NEAR(fadedBrightest, 128, 2);
}

TEST_F(BarrageWallTest, ExtremeLayersRunWithoutFault) {
    for (int height : {40, 0, 2000}) {
        SCOPED_TRACE(height);
        // At 2000 px the safe bottom leaves 1916 / 25 = 76 tracks, more than the cap; at 0 px
        // there is no height for a bullet at all.
        makeWall(1920, height, height, height >= 84 ? 84 : 0);
        controller().play(0);
        for (int second = 0; second < 20; ++second) {
            std::vector<Bullet> batch;
            // Thirty bullets per second, 30 ms apart, each starting after the time line of its
            // append, so the tick and not the append makes them due. Every fifth is high, which
            // fills the waiting queue when tracks run short.
            for (int i = 0; i < 30; ++i)
                batch.push_back({second * 1000 + i * 30 + 1, i % 5 ? BarrageLevel::low : BarrageLevel::high,
                                 "bullet " + std::to_string(i)});
            controller().append(batch, second * 1000);
            testenv::clock().advance(1000);
        }
        EXPECT_LE(wall->tracks().totalChannels(), BarrageTracks::kMaxChannels);
        controller().reset();
        testenv::clock().advance(100);
        EXPECT_TRUE(wall->bulletViews().empty());
    }
}
