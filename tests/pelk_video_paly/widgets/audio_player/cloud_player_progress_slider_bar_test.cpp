/*
 * Drives a progress slider with simulated mouse events and a test clock, checking what it reports,
 * where it draws and how its buffering ring turns. The fixture writes callbacks as text into one
 * shared list, so a single comparison covers their kind, rounded value and order. The geometry and
 * ring tests instead read the bar's state after setValues.
 */
#include "pelk_video_paly/component/slider/cloud_player_progress_slider_bar.h"

#include <gtest/gtest.h>

#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/test_env.h"

namespace {

using pelk::CloudPlayerProgressSliderBar;

// A 300 px bar that writes down its callbacks in order.
class SliderBar : public ::testing::Test {
protected:
    // The callbacks go in before setValues, yet the click test expects its list to open with
    // "start 20", so values set by the parent must not be reported.
    void SetUp() override {
        bar->resize(300, CloudPlayerProgressSliderBar::kHeight);
        bar->onChangeStart([this](double v) { calls.push_back("start " + text(v)); });
        bar->onChange([this](double v) { calls.push_back("change " + text(v)); });
        bar->onChangeEnd([this](double v) { calls.push_back("end " + text(v)); });
        bar->setValues(20, 100, false);
    }
    static std::string text(double v) { return std::to_string(static_cast<int>(std::lround(v))); }
    QPoint at(int x) const { return {x, CloudPlayerProgressSliderBar::kHeight / 2}; }

    std::unique_ptr<CloudPlayerProgressSliderBar> bar = std::make_unique<CloudPlayerProgressSliderBar>();
    std::vector<std::string> calls;
};

// Start carries the value from before the press, 20; change carries the one under the pointer, 150
// / 300 * 100 = 50. The release adds no second change.
TEST_F(SliderBar, AClickWithoutMovingReportsStartOneChangeAndEnd) {
    QTest::mouseClick(bar.get(), Qt::LeftButton, {}, at(150));
    EXPECT_EQ(calls, (std::vector<std::string>{"start 20", "change 50", "end 50"}));
    EXPECT_FALSE(bar->isPressed());
    // The thumb follows the pointer before the parent brings the new value.
    EXPECT_DOUBLE_EQ(bar->value(), 50);
}

// Positions off the bar are clamped: -80 gives 0 and 900 gives 100. The press at 100 gives 33.3,
// written as 33.
TEST_F(SliderBar, ADragPastEitherEndReportsTheBoundsOnly) {
    QTest::mousePress(bar.get(), Qt::LeftButton, {}, at(100));
    EXPECT_TRUE(bar->isPressed());
    QTest::mouseMove(bar.get(), at(-80));
    QTest::mouseMove(bar.get(), at(900));
    QTest::mouseRelease(bar.get(), Qt::LeftButton, {}, at(900));
    EXPECT_EQ(calls,
              (std::vector<std::string>{"start 20", "change 33", "change 0", "change 100", "end 100"}));
}

TEST_F(SliderBar, ThePlayedPartAndTheThumbStayOnTheTrack) {
    struct Case {
        double value;
        double maximum;
        double fraction;
        double thumbX;
    };
    // A long file at its end; past its end; before the length is known (against ten,
    // thumb at 0) also past ten.
    const Case cases[] = {{7199, 7200, 7199.0 / 7200, 300 - 16},
                          {8000, 7200, 1.0, 300 - 16},
                          {5, 0, 0.5, 0},
                          {25, 0, 1.0, 0},
                          {30, 120, 0.25, 75.3}};
    // A share of 7199 / 7200 would put the thumb at 299.96 px; it is held at 284 so that it ends
    // within the 300 px.
    for (const auto& c : cases) {
        bar->setValues(c.value, c.maximum, false);
        EXPECT_DOUBLE_EQ(bar->playedFraction(), c.fraction) << c.value << " of " << c.maximum;
        EXPECT_NEAR(bar->thumbRect().x(), c.thumbX, 1e-9) << c.value << " of " << c.maximum;
        EXPECT_LE(bar->thumbRect().right(), 300);
    }
}

TEST_F(SliderBar, WithoutALengthAPressStillReportsZero) {
    bar->setValues(0, 0, false);
    calls.clear();
    QTest::mouseClick(bar.get(), Qt::LeftButton, {}, at(200));
    EXPECT_EQ(calls, (std::vector<std::string>{"start 0", "change 0", "end 0"}));
}

TEST_F(SliderBar, TheRingTurnsWhileBufferingStopsAfterAndStartsAgainFromZero) {
    EXPECT_FALSE(bar->isLoadingTurning());
    bar->setValues(20, 100, true);
    testenv::clock().advance(250);
    EXPECT_TRUE(bar->isLoadingTurning());
    EXPECT_NEAR(bar->loadingTurn(), 0.25, 0.02);
    // 1250 ms make 1.25 turns, of which only the fraction is reported.
    testenv::clock().advance(1000);
    EXPECT_NEAR(bar->loadingTurn(), 0.25, 0.02) << "one turn a second, without end";

    bar->setValues(21, 100, false);
    EXPECT_FALSE(bar->isLoadingTurning());
    testenv::clock().advance(300);
    EXPECT_NEAR(bar->loadingTurn(), 0.25, 0.02) << "stopped where it was";

    bar->setValues(21, 100, true);
    EXPECT_NEAR(bar->loadingTurn(), 0.0, 0.02);
    testenv::clock().advance(100);
    EXPECT_NEAR(bar->loadingTurn(), 0.1, 0.02);
    // Destroys the bar while its ring is still turning.
    bar.reset();
}

}  // namespace
