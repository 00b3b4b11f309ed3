/*
 * Tests a slider in two ways: as a widget fed with simulated mouse input, and through its
 * painter's geometry without a widget. The fixture collects the values of onChanged and
 * onChangeEnd, so a test can compare whole gestures. A value is the pointer's distance from the
 * left margin, over 200 px, times the maximum of 1000, held within 0 and 1000.
 */
#include "vell_video_plugin/component/slider/progress_slider_bar.h"

#include <gtest/gtest.h>

#include <QTest>

using namespace vell;

namespace {

// A slider 204 px wide: its painting surface is 200 px between the 2 px margins.
class ProgressSliderBarTest : public ::testing::Test {
protected:
    ProgressSliderBarTest() {
        slider.resize(204, 20);
        slider.setMax(1000);
        slider.onChanged = [this](double v) { changed.push_back(v); };
        slider.onChangeEnd = [this](double v) { ends.push_back(v); };
        slider.show();
    }
    void press(int x) { QTest::mousePress(&slider, Qt::LeftButton, {}, QPoint(x, 10)); }
    void move(int x) { QTest::mouseMove(&slider, QPoint(x, 10)); }
    void release(int x) { QTest::mouseRelease(&slider, Qt::LeftButton, {}, QPoint(x, 10)); }

    ProgressSliderBar slider;
    std::vector<double> changed;
    std::vector<double> ends;
};

}  // namespace

TEST_F(ProgressSliderBarTest, TapsNearEitherEdgeReportTheBoundsAndHalfWayTheMiddle) {
    struct Case {
        int x;
        double value;
    };
    // x = 102 gives (102 - 2) / 200 * 1000 = 500. x = 0 and x = 203 lie in the margins and are
    // held to 0 and 1000. The press alone reports a change; the release adds only the end.
    for (const auto& c : {Case{0, 0}, Case{2, 0}, Case{102, 500}, Case{202, 1000}, Case{203, 1000}}) {
        changed.clear();
        ends.clear();
        press(c.x);
        release(c.x);
        EXPECT_EQ(changed, std::vector<double>{c.value}) << c.x;
        EXPECT_EQ(ends, std::vector<double>{c.value}) << c.x;
    }
}

TEST_F(ProgressSliderBarTest, ADragReportsEveryMoveClampedAndEndsOnceWithTheLastValue) {
    press(52);
    move(152);
    move(400);
    EXPECT_TRUE(slider.isDragging());
    move(-50);
    // The press counts as the first change (52 gives 250), and 400 and -50 are held to 1000 and 0.
    // The release adds no fifth change.
    release(-50);
    EXPECT_EQ(changed, (std::vector<double>{250, 750, 1000, 0}));
    EXPECT_EQ(ends, std::vector<double>{0});
    EXPECT_FALSE(slider.isDragging());
}

TEST(ProgressSliderPainterGeometry, TrackThicknessCornersAndThumbFollowTheHeight) {
    struct Case {
        double height;
        double fraction;
        bool dragging;
        double trackThickness, corner, thumbX, thumbRadius, haloRadius;
    };
    // The numbers fit these rules: the track is 4 thick or the full height if that is less, the
    // corner is 4 and the thumb radius 6 (8 while dragging), both at most half the height. The
    // thumb centre is fraction * 200 + 6, at most 194, so a full slider keeps its thumb inside.
    for (const auto& c : {Case{20, 0.0, false, 4, 4, 6, 6, 8}, Case{20, 1.0, false, 4, 4, 194, 6, 8},
                          Case{20, 0.5, true, 4, 4, 106, 8, 10}, Case{4, 0.5, false, 4, 2, 106, 2, 2},
                          Case{2, 0.5, false, 2, 1, 106, 1, 1}}) {
        const ProgressSliderPainter painter{c.fraction, c.dragging, {}};
        const auto g = painter.geometry(QSizeF(200, c.height));
        EXPECT_EQ(g.track.height(), c.trackThickness) << c.height;
        EXPECT_EQ(g.track.width(), 200);
        EXPECT_EQ(g.cornerRadius, c.corner) << c.height;
        EXPECT_EQ(g.played.width(), c.fraction * 200);
        EXPECT_EQ(g.thumbCentre, QPointF(c.thumbX, c.height / 2)) << c.height << " " << c.fraction;
        EXPECT_EQ(g.thumbRadius, c.thumbRadius) << c.height;
        EXPECT_EQ(g.haloRadius, c.haloRadius) << c.height;
    }
}

TEST_F(ProgressSliderBarTest, RepaintsOnlyWhenTheValueOrTheDraggingFlagChanges) {
    slider.setValue(300);
    const int before = slider.repaintRequests();
    slider.setValue(300);
    // The same maximum as in the constructor, so nothing changes.
    slider.setMax(1000);
    slider.setColors(SliderColors{});
    EXPECT_EQ(slider.repaintRequests(), before);
    slider.setValue(301);
    EXPECT_EQ(slider.repaintRequests(), before + 1);
    press(52);  // the thumb grows
    EXPECT_EQ(slider.repaintRequests(), before + 2);
    release(52);
    EXPECT_EQ(SliderColors{}, SliderColors{});
    SliderColors other;
    other.trackColor = Qt::red;
    EXPECT_NE(other.hash(), SliderColors{}.hash());
}

TEST_F(ProgressSliderBarTest, PaintsTheTrackThePlayedPartAndTheThumb) {
    slider.setValue(500);
    const auto image = slider.grab().toImage();
    // Played (blue) left of the middle, the translucent track right of the thumb.
    const QColor played = image.pixelColor(50, 10);
    EXPECT_GT(played.blue(), 200);
    EXPECT_LT(played.red(), 50);
    // Margin 2, played part 100 and thumb offset 6: x = 108 is the centre of the thumb.
    const QColor thumb = image.pixelColor(2 + 100 + 6, 10);
    EXPECT_EQ(thumb, QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(50, 1), image.pixelColor(0, 0));  // above the 4 px track: background
}
