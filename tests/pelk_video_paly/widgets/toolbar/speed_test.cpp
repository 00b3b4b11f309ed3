/*
 * Exercises the speed control with its two popovers, the list of presets and the custom panel with
 * a slider. The store's speed is the shared state: a tap, a slider release or an arrow key reports
 * "speedplay" and changes it, and the label, the highlighted row and the slider's value follow.
 * The custom row swaps the list for the panel, and the panel's title leads back. Tests hover
 * first, because the rows and the panel are looked up in the popovers' content, and they advance
 * the clock to complete each opening or closing.
 */
#include "pelk_video_paly/widgets/video_paly/toolbar/speed.h"

#include <gtest/gtest.h>

#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "pelk_video_paly/biz/common/toast.h"
#include "pelk_video_paly/biz/common/toast_playback_toast.h"
#include "pelk_video_paly/component/choice_list.h"
#include "pelk_video_paly/component/popover.h"
#include "pelk_video_paly/store/effects/playback_toast.h"
#include "pelk_video_paly/widgets/video_paly/toolbar/control_bar.h"
#include "pelk_video_paly/widgets/video_paly/toolbar/customize_speed.h"
#include "tests/pelk_video_paly/widgets/toolbar/toolbar_screen.h"
#include "toolkit/ui/continuous_slider.h"

namespace {

using pelk::Popover;
using pelk::Speed;

class SpeedMenu : public testenv::ToolbarScreen {
protected:
    Speed* speed() const {
        return static_cast<Speed*>(toolbar()->controlBar()->view(pelk::ControlBarPlace::Speed));
    }
    void setSpeed(double value) {
        pelk::store().dispatch(pelk::UpdateVideoStateAction{.speed = value});
        settle();
    }
    void hoverLabel() {
        QTest::mouseMove(video->windowHandle(), {5, 5});
        QTest::mouseMove(video->windowHandle(), inWindow(speed(), speed()->rect().center()));
        testenv::clock().advance(Popover::kAnimationMs);
    }
    // Waits for the close delay and the closing animation together, so both popovers can be gone
    // before the next step hovers again.
    void leaveAll() {
        QTest::mouseMove(video->windowHandle(), {5, 5});
        testenv::clock().advance(Popover::kCloseDelayMs + Popover::kAnimationMs);
    }
    pelk::ChoiceList* rows() const {
        auto* content = speed()->listPopover()->content();
        return content ? content->findChild<pelk::ChoiceList*>() : nullptr;
    }
    // Needs the list open, as rows() is null without content. Returns the first selected row, or
    // -1 if there is none.
    int highlighted() const {
        for (std::size_t i = 0; i < rows()->rows().size(); ++i)
            if (rows()->rows()[i].selected) return static_cast<int>(i);
        return -1;
    }
    void tapRow(int index) {
        QTest::mouseClick(rows(), Qt::LeftButton, {}, rows()->boxRect(index).center());
        settle();
    }
    // Null if the popover has no content or content of another type, so tests assert it before
    // relying on it.
    pelk::CustomizeSpeed* custom() const {
        return dynamic_cast<pelk::CustomizeSpeed*>(speed()->customPopover()->content());
    }
};

TEST_F(SpeedMenu, TheLabelAndTheHighlightFollowTheStoresSpeed) {
    openAndPlay();
    ASSERT_TRUE(speed());
    hoverLabel();
    ASSERT_TRUE(speed()->listPopover()->isFullyOpen());
    // At normal speed the label shows the word for speed instead of a number, while the list marks
    // the 1.0X row.
    EXPECT_EQ(speed()->label(), QString::fromUtf8("倍速"));
    ASSERT_TRUE(rows());
    EXPECT_EQ(rows()->rows().size(), 9u);
    EXPECT_EQ(highlighted(), 1);
    EXPECT_EQ(rows()->rows()[1].text, "1.0X");
    EXPECT_EQ(rows()->rows()[8].text, QString::fromUtf8("自定义"));
    leaveAll();

    struct Case {
        double speed;
        const char* label;
        int row;
        const char* customText;
    };
    // 1.3 is no preset, so the highlight goes to the custom row 8, whose text gains the value. The
    // other three match presets, and the custom row keeps its plain text.
    for (const Case& c : {Case{1.5, "1.5x", 3, "自定义"}, Case{2.0, "2.0x", 4, "自定义"},
                          Case{1.3, "1.3x", 8, "自定义1.3X"}, Case{0.8, "0.8x", 0, "自定义"}}) {
        SCOPED_TRACE(c.speed);
        setSpeed(c.speed);
        EXPECT_EQ(speed()->label(), QString::fromUtf8(c.label));
        hoverLabel();
        EXPECT_EQ(highlighted(), c.row);
        EXPECT_EQ(rows()->rows()[8].text, QString::fromUtf8(c.customText));
        leaveAll();
    }
}

TEST_F(SpeedMenu, ATapOnARowSetsTheSpeedAndClosesTheList) {
    openAndPlay();
    hoverLabel();
    tapRow(4);
    const auto sent = dataOf("speedplay");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["data"]["speed_new"], 2.0);
    EXPECT_EQ(sent[0]["data"]["speed_type"], "click");
    EXPECT_EQ(pelk::store().state().video.speed, 2.0);
    env.settleEngine();
    // The store alone would not prove that playback got faster, so the speed is also read from the
    // engine's player once its work has settled.
    EXPECT_EQ(env.engine.player(*env.engine.lastTextureId())->speed, 2.0);
    // Closing under the pointer: the rebuild hands visible false.
    testenv::clock().advance(Popover::kAnimationMs);
    // The pointer has not moved away since the tap, so it is the choice itself that closes the
    // list.
    EXPECT_FALSE(speed()->listPopover()->isOpen());
    EXPECT_EQ(speed()->label(), "2.0x");
}

TEST_F(SpeedMenu, PickingOnePointFiveToastsTheSpeed) {
    // Installed before playback starts, so that the toast raised by the tap arrives in
    // Toast::instance().
    pelk::installToastForPlayback();
    openAndPlay();
    hoverLabel();
    tapRow(3);
    ASSERT_TRUE(pelk::Toast::instance().current());
    EXPECT_EQ(pelk::Toast::instance().current()->text, "1.5X倍速播放中");
}

TEST_F(SpeedMenu, TheCustomPanelAppliesTheReleasedValueRoundedByTheStore) {
    openAndPlay();
    hoverLabel();
    tapRow(pelk::kCustomSpeedIndex);
    testenv::clock().advance(Popover::kAnimationMs);
    EXPECT_FALSE(speed()->listPopover()->isOpen()) << "the list gives way to the panel";
    ASSERT_TRUE(speed()->customPopover()->isFullyOpen());
    ASSERT_TRUE(custom());
    EXPECT_EQ(custom()->size(), QSize(280, 106));
    EXPECT_DOUBLE_EQ(custom()->value(), 1.0) << "the store's speed";
    // The panel's right edge 158 px right of the control's left edge, bottom 8 px above its top.
    EXPECT_EQ(speed()->customPopover()->contentGeometry().right() + 1, inWindow(speed(), {0, 0}).x() + 158);
    EXPECT_EQ(speed()->customPopover()->contentGeometry().bottom() + 1, inWindow(speed(), {0, 0}).y() - 8);

    // Pressed and released at 2.46 (0.1 + 2.36 / 4.9 of the 180 px track).
    auto* slider = custom()->slider();
    // Turns the speed into a position: 2.36 / 4.9 of 180 px is 86.7, rounded to pixel 87.
    const QPoint at(qRound((2.46 - 0.1) / 4.9 * slider->width()), slider->height() / 2);
    QTest::mousePress(slider, Qt::LeftButton, {}, at);
    QTest::mouseRelease(slider, Qt::LeftButton, {}, at);
    settle();
    const auto sent = dataOf("speedplay");
    ASSERT_EQ(sent.size(), 1u);
    // Pixel 87 stands for about 2.468, since one pixel is worth roughly 0.027. The report carries
    // this unrounded value, hence the tolerance of 0.02.
    EXPECT_NEAR(sent[0]["data"]["speed_new"].get<double>(), 2.46, 0.02);
    EXPECT_EQ(sent[0]["data"]["speed_type"], "custom");
    EXPECT_EQ(pelk::store().state().video.speed, 2.5);
    // The store has rounded 2.468 to 2.5, which is a preset, so the selection moves to that row
    // although the value came from the custom panel.
    EXPECT_EQ(speed()->selectedIndex(), 5) << "the preset row of 2.5X";
    EXPECT_DOUBLE_EQ(custom()->value(), 2.5);
}

TEST_F(SpeedMenu, TheValueLabelFollowsTheThumb) {
    // The label's x is the thumb's share of the 180 px track less 8. At 0.1 that is 0 - 8, at 5.0
    // it is 180 - 8, and 2.55 is the middle of the range, so 90 - 8 = 82.
    for (const auto& [value, x] : {std::pair{0.1, -8.0}, std::pair{5.0, 172.0}, std::pair{2.55, 82.0}}) {
        SCOPED_TRACE(value);
        pelk::CustomizeSpeed panel({});
        panel.setSpeed(value);
        EXPECT_DOUBLE_EQ(panel.labelX(), x);
        // Compares the label widget's real position, taken from the slider box's left edge, with
        // the computed one rounded to whole pixels.
        EXPECT_EQ(panel.valueLabel()->x() - panel.sliderBox()->x(), qRound(x));
    }
}

TEST_F(SpeedMenu, TheListIsAsTallAsTheWindowAllowsAndAResizeScrollsItOutsidePip) {
    EXPECT_EQ(Speed::listHeight(400), 236);
    EXPECT_EQ(Speed::listHeight(600), 368);
    openAndPlay({1200, 400});
    // 5.0X lies far down the list, so at a height of 236 there is something to scroll to.
    setSpeed(5.0);
    hoverLabel();
    auto* content = speed()->listPopover()->content();
    ASSERT_TRUE(content);
    EXPECT_EQ(content->size(), QSize(100, 236));
    auto* bar = content->findChild<QScrollArea*>()->verticalScrollBar();
    EXPECT_EQ(bar->value(), 0);
    // The handler is called directly with the size unchanged, so only the picture-in-picture flag
    // differs between the two calls.
    speed()->onWindowResized(true, {1200, 400});
    EXPECT_EQ(bar->value(), 0) << "picture-in-picture leaves the list";
    speed()->onWindowResized(false, {1200, 400});
    EXPECT_EQ(bar->value(), bar->maximum()) << "as far as the list goes towards the row above 5.0X";
    // Without this the check above would also hold for a list that cannot scroll, where value and
    // maximum are both 0.
    EXPECT_GT(bar->maximum(), 0);
}

TEST_F(SpeedMenu, AfterTheBackActionTheListClosesInThreeSecondsUnlessEntered) {
    openAndPlay();
    for (const bool enter : {false, true}) {
        SCOPED_TRACE(enter);
        hoverLabel();
        tapRow(pelk::kCustomSpeedIndex);
        // Away from the list, then, a moment later, the panel's back action.
        QTest::mouseMove(video->windowHandle(), {5, 5});
        // The pointer stays away from both popovers for a second, and the custom panel must still
        // be open for its title to be clicked.
        testenv::clock().advance(1000);
        ASSERT_TRUE(speed()->customPopover()->isFullyOpen());
        QTest::mouseClick(custom()->title(), Qt::LeftButton, {}, custom()->title()->rect().center());
        settle();
        // The usual time for closing passes and the list is still there, so after the back action
        // it is the longer return time that counts.
        testenv::clock().advance(Popover::kCloseDelayMs + Popover::kAnimationMs);
        EXPECT_TRUE(speed()->listPopover()->isFullyOpen());
        EXPECT_FALSE(speed()->customPopover()->isOpen());
        if (enter)
            QTest::mouseMove(video->windowHandle(), speed()->listPopover()->contentGeometry().center());
        // In the first round the pointer is still in the corner and the list closes. In the second
        // it has entered the list, which must then stay open until leaveAll() takes the pointer
        // away.
        testenv::clock().advance(Speed::kReturnMs);
        EXPECT_EQ(speed()->listPopover()->isOpen(), enter);
        leaveAll();
        EXPECT_FALSE(speed()->listPopover()->isOpen());
    }
}

// The pointer on the custom slider gives it the arrows: a press moves the speed a tenth
// (what the store keeps) as a custom speed, within 0.1 and 5.0, then the keys go back to
// the window.
TEST_F(SpeedMenu, AnArrowOnTheCustomSliderMovesTheSpeedATenth) {
    openAndPlay();
    hoverLabel();
    tapRow(pelk::kCustomSpeedIndex);
    testenv::clock().advance(Popover::kAnimationMs);
    ASSERT_TRUE(custom());
    struct Case {
        double from;
        Qt::Key key;
        double to;
    };
    // The cases at 0.1 and 5.0 stop at the limits. 1.26 ends at 1.4 whether it is first kept as
    // 1.3 and raised by a tenth, or raised to 1.36 and then rounded.
    for (const Case& c :
         {Case{1.0, Qt::Key_Up, 1.1}, Case{1.0, Qt::Key_Left, 0.9}, Case{0.1, Qt::Key_Down, 0.1},
          Case{5.0, Qt::Key_Right, 5.0}, Case{1.26, Qt::Key_Right, 1.4}}) {
        SCOPED_TRACE(c.from);
        setSpeed(c.from);
        auto* slider = custom()->slider();
        // From the panel's title onto the slider.
        QTest::mouseMove(video->windowHandle(),
                         inWindow(custom()->title(), custom()->title()->rect().center()));
        // Entering the slider from outside is what gives it the focus. Since each key press hands
        // the focus back, the two moves are repeated for every case.
        QTest::mouseMove(video->windowHandle(), inWindow(slider, slider->rect().center()));
        ASSERT_TRUE(slider->hasFocus());
        const std::size_t before = dataOf("speedplay").size();
        // The key goes to the window, not to the slider, so it reaches the slider only through the
        // focus.
        QTest::keyClick(video->windowHandle(), c.key);
        settle();
        const auto sent = dataOf("speedplay");
        // Reports add up over the cases, so the count is compared with the one before the key. A
        // press at a limit sends one as well, though the speed stays the same.
        ASSERT_EQ(sent.size(), before + 1);
        EXPECT_EQ(sent.back()["data"]["speed_type"], "custom");
        EXPECT_DOUBLE_EQ(pelk::store().state().video.speed, c.to);
        EXPECT_FALSE(slider->hasFocus());
        EXPECT_TRUE(speed()->customPopover()->isOpen());
    }
}

}  // namespace
