/*
 * Drives the volume control with the wheel, the icon, the slider and the arrow keys, and checks
 * the stored volume, the pop-up panel and the number of reports sent. Volume set through the store
 * is the starting point of a case and sends no report, so the counts reflect what the pointer or
 * keys did. The steps are 5 wide and end at 100, or at 200 where the louder range is allowed. That
 * permission has to be set before the window opens.
 */
#include "pelk_video_paly/widgets/video_paly/toolbar/volume.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QWheelEvent>

#include "pelk_video_paly/component/popover.h"
#include "pelk_video_paly/store/effects/key_controller.h"
#include "pelk_video_paly/store/effects/remote_config.h"
#include "pelk_video_paly/widgets/video_paly/toolbar/control_bar.h"
#include "tests/pelk_video_paly/store/effects/recording_playback.h"
#include "tests/pelk_video_paly/widgets/toolbar/toolbar_screen.h"
#include "toolkit/ui/continuous_slider.h"

namespace {

using pelk::Popover;
using pelk::Volume;
using pelk::VolumePanel;

class VolumeControl : public testenv::ToolbarScreen {
protected:
    // Installs a fresh remote configuration holding this one switch. Call it before openAndPlay(),
    // since the setting is read once and a later change would not be seen.
    void allowLouder(bool on) {
        auto remote = std::make_shared<testenv::MapRemoteConfig>();
        remote->values["flutter_kestel_audio_max_volume_enable"] = on;
        pelk::setRemoteConfig(remote);
    }
    // The cast is unchecked, so it relies on the control bar keeping a Volume at this place.
    Volume* volume() const {
        return static_cast<Volume*>(toolbar()->controlBar()->view(pelk::ControlBarPlace::Volume));
    }
    void setVolume(double value) {
        pelk::store().dispatch(pelk::UpdateVideoStateAction{.volume = value});
        settle();
    }
    double stored() const { return pelk::store().state().video.volume; }
    // One wheel notch; `angleY` negative is towards the user (down).
    void wheel(QWidget* target, int angleY, int angleX = 0) {
        // The event goes straight to the target at its centre, without the window choosing the
        // receiver. Running a zero delay afterwards lets queued work finish before the caller
        // checks.
        const QPointF at = QRectF(target->rect()).center();
        QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(angleX, angleY), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &event);
        env.run(toolkit::delay(0));
    }
    // Starts from a corner so that the second move enters the icon from outside. Both go through
    // the window's handle, which makes Qt work out the enter and leave events, and the clock then
    // runs through the pop-up's animation.
    void hoverIcon() {
        QTest::mouseMove(video->windowHandle(), {5, 5});
        QTest::mouseMove(video->windowHandle(),
                         inWindow(volume()->icon(), volume()->icon()->rect().center()));
        testenv::clock().advance(Popover::kAnimationMs);
    }
};

TEST_F(VolumeControl, WheelStepsStayBetweenZeroAndTheAllowedMaximum) {
    // Without the louder range; the wheel's dy is positive downwards.
    for (const auto& [from, dy, to] : {std::tuple{3.0, 120.0, 0.0}, std::tuple{98.0, -120.0, 100.0},
                                       std::tuple{50.0, 0.0, 55.0}, std::tuple{0.0, 1.0, 0.0}}) {
        SCOPED_TRACE(from);
        // One step is 5: 3 - 5 stops at 0 and 98 + 5 stops at 100. A dy of 0 counts as up, so 50
        // becomes 55.
        EXPECT_DOUBLE_EQ(Volume::wheelVolume(from, dy), to);
    }
    openAndPlay();
    setVolume(3);
    // Qt's angle has the opposite sign to dy, so -120 here is a turn downwards.
    wheel(volume()->icon(), -120);
    EXPECT_EQ(stored(), 0);
    EXPECT_TRUE(volume()->muteIconShown());
    EXPECT_TRUE(volume()->popover()->isOpen()) << "a change made here opens the pop-up";
    setVolume(98);
    wheel(volume()->icon(), 120);
    EXPECT_EQ(stored(), 100);
    // A purely horizontal scroll counts as up.
    setVolume(50);
    testenv::clock().advance(Popover::kAnimationMs);
    wheel(volume()->panel(), 0, 120);
    EXPECT_EQ(stored(), 55);
    // Three wheel turns, three reports; the volumes set in between add none.
    EXPECT_EQ(countOf("adjust_volume"), 3);
}

TEST_F(VolumeControl, TheLouderRangeGoesToTwoHundredByTheWheel) {
    allowLouder(true);
    openAndPlay();
    setVolume(98);
    wheel(volume()->icon(), 120);
    // The step passes 100 without stopping there: 98 + 5. From 198 the same step would give 203
    // and is held at 200.
    EXPECT_EQ(stored(), 103);
    setVolume(198);
    wheel(volume()->icon(), 120);
    EXPECT_EQ(stored(), 200);
    wheel(volume()->icon(), 120);
    EXPECT_EQ(stored(), 200);
}

// The louder range is read once per process: one case per setting.
class VolumeHint : public VolumeControl, public ::testing::WithParamInterface<bool> {};

TEST_P(VolumeHint, ShowsAtExactlyOneHundredOnlyWithTheLouderRange) {
    const bool louder = GetParam();
    allowLouder(louder);
    openAndPlay();
    hoverIcon();
    ASSERT_TRUE(volume()->panel());
    // 100.5 still counts as one hundred while 101 does not, so the fraction plays no part in the
    // comparison.
    for (const auto& [value, shown] :
         {std::pair{100.0, true}, std::pair{100.5, true}, std::pair{99.0, false}, std::pair{101.0, false}}) {
        SCOPED_TRACE(value);
        setVolume(value);
        EXPECT_EQ(volume()->panel()->hintShown(), shown && louder);
    }
    // Without the louder range there is no hint to measure.
    if (!louder) return;
    setVolume(100);
    // Outside the panel: its top 28 px above the panel's, its right edge 62 px beyond
    // the panel's in the normal style.
    const QRect panel = volume()->panel()->panelRect();
    const QRect hint = volume()->panel()->hintRect();
    EXPECT_EQ(hint.size(), QSize(172, 24));
    EXPECT_EQ(hint.top(), panel.top() - 28);
    EXPECT_EQ(hint.right(), panel.right() + 62);
    // The panel's right edge 10 px right of the icon's, its bottom 40 px above the icon's.
    const QRect shownPanel = panel.translated(volume()->popover()->contentGeometry().topLeft());
    // The panel's rectangle is relative to the pop-up's content, hence the shift above. The 31 is
    // the last pixel of a 32 px icon, matching QRect's inclusive right and bottom.
    EXPECT_EQ(shownPanel.right(), inWindow(volume()->icon(), {31, 0}).x() + 10);
    EXPECT_EQ(shownPanel.bottom(), inWindow(volume()->icon(), {0, 31}).y() - 40);
    // In the other styles the hint reaches 48 px beyond the panel.
    pelk::store().dispatch(pelk::UpdateWindowStateAction{.style = pelk::WindowStyle::panel});
    settle();
    EXPECT_EQ(volume()->panel()->hintRect().right(), panel.right() + 48);
}

INSTANTIATE_TEST_SUITE_P(LouderRange, VolumeHint, ::testing::Bool());

TEST_F(VolumeControl, AtOneHundredFiftyTheThumbIsAtTheTopAndTheNumberReadsIt) {
    allowLouder(true);
    openAndPlay();
    setVolume(150);
    hoverIcon();
    ASSERT_TRUE(volume()->panel());
    EXPECT_EQ(volume()->panel()->number(), "150");
    // The slider's scale ends at 100, so for louder volumes the thumb rests at the top and the
    // number alone tells 150.
    EXPECT_EQ(volume()->panel()->slider()->value(), 100);
    EXPECT_EQ(volume()->panel()->slider()->height(), 114);
    EXPECT_EQ(volume()->popover()->contentGeometry().size(),
              QSize(VolumePanel::kWidth, VolumePanel::kHeight));
}

TEST_F(VolumeControl, TheIconMutesAndRestores) {
    openAndPlay();
    setVolume(40);
    QTest::mouseClick(volume()->icon(), Qt::LeftButton);
    env.run(toolkit::delay(0));
    EXPECT_EQ(stored(), 0);
    EXPECT_TRUE(volume()->muteIconShown());
    QTest::mouseClick(volume()->icon(), Qt::LeftButton);
    env.run(toolkit::delay(0));
    // Muting stores 0, so the earlier 40 must be remembered elsewhere for the second click to
    // bring it back.
    EXPECT_EQ(stored(), 40);
    EXPECT_FALSE(volume()->muteIconShown());
}

TEST_F(VolumeControl, EachSliderChangeReportsOnce) {
    openAndPlay();
    setVolume(40);
    hoverIcon();
    auto* slider = volume()->panel()->slider();
    QTest::mousePress(slider, Qt::LeftButton, {}, {8, 100});
    QTest::mouseMove(slider, {8, 60});
    QTest::mouseMove(slider, {8, 20});
    QTest::mouseRelease(slider, Qt::LeftButton, {}, {8, 20});
    env.run(toolkit::delay(0));
    // The press and the two moves each change the value; the release is at the last move's point
    // and adds no report.
    EXPECT_EQ(countOf("adjust_volume"), 3);
    // The top of the slider is the loud end: y = 20 on a height of 114 gives about 82.5.
    EXPECT_NEAR(stored(), (114 - 20) / 114.0 * 100, 1.0);
}

// The pointer on the slider gives it the arrows: one press moves it a step and reports
// once, then the slider lets the keys go, and the next press is the window's own volume
// key, which goes past 100 where the louder range is allowed (as the hint at 100 says).
TEST_F(VolumeControl, AnArrowOnTheSliderStepsOnceThenTheWindowsArrowsTakeOver) {
    allowLouder(true);
    // Sets up the window's own volume keys, which the second press of each case depends on.
    pelk::keyboardManager().initialize();
    openAndPlay();
    hoverIcon();
    auto* slider = volume()->panel()->slider();
    const auto pressOnSlider = [&](Qt::Key key) {
        // Goes to the panel's corner first, so that the next move enters the slider anew; from the
        // second case on, the pointer is already resting on it.
        QTest::mouseMove(video->windowHandle(),
                         volume()->popover()->contentGeometry().topLeft() + QPoint(2, 2));
        QTest::mouseMove(video->windowHandle(), inWindow(slider, slider->rect().center()));
        EXPECT_TRUE(slider->hasFocus()) << "the pointer on the slider gives it the keys";
        QTest::keyClick(video->windowHandle(), key);
        env.run(toolkit::delay(0));
        EXPECT_FALSE(slider->hasFocus()) << "a change lets the keys go";
    };
    struct Case {
        double from;
        Qt::Key key;
        double bySlider;
        double byWindow;
    };
    // From 100 the slider cannot go higher, but the window's key reaches 105. Right moves the
    // slider from 60 to 65, while as a window key it leaves the volume alone.
    for (const Case& c : {Case{40, Qt::Key_Up, 45, 50}, Case{3, Qt::Key_Down, 0, 0},
                          Case{100, Qt::Key_Up, 100, 105}, Case{60, Qt::Key_Right, 65, 65}}) {
        SCOPED_TRACE(c.from);
        setVolume(c.from);
        // Reports add up over the cases, so each one is measured from the count before its press.
        const int reported = countOf("adjust_volume");
        pressOnSlider(c.key);
        EXPECT_EQ(stored(), c.bySlider);
        EXPECT_EQ(countOf("adjust_volume"), reported + 1) << "one report per press, also at an end";
        QTest::keyClick(video->windowHandle(), c.key);
        env.run(toolkit::delay(0));
        EXPECT_EQ(stored(), c.byWindow);
    }
    // Off the slider the arrows are the window's from the first press.
    QTest::mouseMove(video->windowHandle(), {5, 5});
    EXPECT_FALSE(slider->hasFocus());
}

}  // namespace
