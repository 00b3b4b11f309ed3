/*
 * Drives a slider with synthetic mouse events and checks the values it reports, the pixels it
 * paints and the look it picks for each state. The fixture's callbacks turn every report into text
 * in one shared list, so a single comparison covers the values, their number and the order of
 * changes and ends. The horizontal slider is 200 pixels wide over a range of 0 to 100, so one
 * pixel is worth 0.5.
 */
#include "toolkit/ui/continuous_slider.h"

#include <gtest/gtest.h>

#include <QImage>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/test_env.h"
#include "tests/toolkit/ui/ui_test_support.h"

using toolkit::ContinuousSlider;
using toolkit::SliderLook;
using toolkit::SliderStyle;

namespace {

struct SliderTest : ::testing::Test {
    std::unique_ptr<QWidget> window = uitest::makeWindow(QSize(300, 300));
    ContinuousSlider* slider = new ContinuousSlider(Qt::Horizontal, window.get());
    std::vector<std::string> heard;

    SliderTest() {
        slider->setGeometry(0, 0, 200, 20);
        slider->setRange(0, 100);
        slider->show();
        listen(slider);
    }

    void listen(ContinuousSlider* s) {
        s->onChanged([this](double v) { heard.push_back("changed " + std::to_string(v)); });
        s->onChangeEnd([this](double v) { heard.push_back("end " + std::to_string(v)); });
    }

    // Formats the value just as the listener does, so both sides compare as equal text: 30.5
    // becomes "changed 30.500000".
    static std::string changed(double v) { return "changed " + std::to_string(v); }
    static std::string end(double v) { return "end " + std::to_string(v); }
};

TEST_F(SliderTest, AClickReportsTheRealValueUnderThePointerOnceThenOneEnd) {
    // 61 pixels at 0.5 each give 30.5, a value that rounding to whole steps would lose.
    uitest::press(slider, QPoint(61, 10));
    uitest::release(slider, QPoint(61, 10));
    EXPECT_EQ(heard, (std::vector<std::string>{changed(30.5), end(30.5)}));
    EXPECT_DOUBLE_EQ(slider->value(), 30.5);
}

TEST_F(SliderTest, ADragReportsEachMoveAndOneEnd) {
    uitest::press(slider, QPoint(20, 10));
    uitest::move(slider, QPoint(40, 12));
    uitest::move(slider, QPoint(260, 12));  // beyond the end: held at the maximum
    uitest::release(slider, QPoint(260, 12));
    // Pixels 20 and 40 give 10 and 20, and pixel 260 would give 130 but is held at 100. The
    // release at the same point adds an end and no further change.
    EXPECT_EQ(heard, (std::vector<std::string>{changed(10), changed(20), changed(100), end(100)}));
}

TEST_F(SliderTest, AVerticalSliderHasItsMinimumAtTheBottom) {
    auto* vertical = new ContinuousSlider(Qt::Vertical, window.get());
    vertical->setGeometry(250, 0, 20, 100);
    vertical->setRange(0, 1);
    vertical->show();
    listen(vertical);
    // On a height of 100, y = 100 is the minimum and y = 25 gives (100 - 25) / 100 = 0.75.
    uitest::press(vertical, QPoint(10, 100));
    uitest::move(vertical, QPoint(10, 25));
    uitest::release(vertical, QPoint(10, 0));
    // The release happens at y = 0, yet the end carries 0.75: it repeats the value of the last
    // move and does not read the release point.
    EXPECT_EQ(heard, (std::vector<std::string>{changed(0), changed(0.75), end(0.75)}));
}

TEST_F(SliderTest, MovesWithoutAPressGoToTheParent) {
    uitest::move(slider, QPoint(50, 10), Qt::NoButton);
    EXPECT_TRUE(heard.empty());
}

TEST_F(SliderTest, AClickNeverTakesTheKeyboardFocusUnlessAsked) {
    EXPECT_EQ(slider->focusPolicy(), Qt::NoFocus);
    slider->setKeyboardFocusable(true);
    EXPECT_EQ(slider->focusPolicy(), Qt::TabFocus);
}

// The played part, the rest and the thumb, each in a colour of its own.
SliderStyle paintStyle(qreal thumbRadius) {
    SliderLook look;
    look.trackHeight = 4;
    look.thumbRadius = thumbRadius;
    look.active = Qt::red;
    look.inactive = Qt::blue;
    look.thumb = Qt::green;
    // One look for all three states, so the painting does not depend on where the pointer is.
    return SliderStyle{look, look, look};
}

TEST_F(SliderTest, TheTrackSpansTheWholeWidthAndTheThumbSitsAtTheValue) {
    // With a radius of 8 the thumb is centred on x = 100 at the value 50, well away from the two
    // ends sampled below.
    slider->setStyle(paintStyle(8));
    slider->setValue(50);
    const QImage image = slider->grab().toImage();
    EXPECT_EQ(image.pixelColor(1, 10), QColor(Qt::red));     // played part from the very start
    EXPECT_EQ(image.pixelColor(198, 10), QColor(Qt::blue));  // the rest to the very end
    EXPECT_EQ(image.pixelColor(100, 10), QColor(Qt::green));
}

TEST_F(SliderTest, AThumbRadiusOfZeroDrawsNoThumb) {
    slider->setStyle(paintStyle(0));
    slider->setValue(50);
    const QImage image = slider->grab().toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) ASSERT_NE(image.pixelColor(x, y), QColor(Qt::green));
    // The value 50 puts the border between the two colours at x = 100, so the pixels on either
    // side of it are sampled.
    EXPECT_EQ(image.pixelColor(99, 10), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(101, 10), QColor(Qt::blue));
}

TEST_F(SliderTest, EachStateHasItsOwnLook) {
    SliderStyle style;
    style.idle.trackHeight = 4;
    style.hovered.trackHeight = 8;
    style.pressed.trackHeight = 10;
    slider->setStyle(style);
    EXPECT_EQ(slider->currentLook().trackHeight, 4);
    slider->setHoverOverride(true);
    EXPECT_EQ(slider->currentLook().trackHeight, 8);
    // Pressed wins over hovered, as the hover override is still on here.
    uitest::press(slider, QPoint(10, 10));
    EXPECT_EQ(slider->currentLook().trackHeight, 10);
    uitest::release(slider, QPoint(10, 10));
    // Without the override the look falls back to idle, the press being over too.
    slider->setHoverOverride(std::nullopt);
    EXPECT_EQ(slider->currentLook().trackHeight, 4);
}

}  // namespace
