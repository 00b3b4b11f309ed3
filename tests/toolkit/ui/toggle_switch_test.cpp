/*
 * Clicks a switch and checks its state, colours, size and effect on the keyboard focus. A click
 * only asks for the opposite state through the onChanged handler; the switch shows a new state
 * when setChecked() is called. That call starts a short animation, so tests advance the clock
 * before they read the final colours.
 */
#include "toolkit/ui/toggle_switch.h"

#include <gtest/gtest.h>

#include <QImage>
#include <memory>
#include <vector>

#include "tests/support/test_env.h"
#include "tests/toolkit/ui/ui_test_support.h"

using toolkit::ToggleStyle;
using toolkit::ToggleSwitch;

namespace {

struct ToggleTest : ::testing::Test {
    std::unique_ptr<QWidget> window = uitest::makeWindow(QSize(200, 100));
    ToggleSwitch* toggle = new ToggleSwitch(ToggleStyle{}, window.get());
    std::vector<bool> asked;

    ToggleTest() {
        toggle->show();
        toggle->onChanged([this](bool on) { asked.push_back(on); });
    }

    // Samples 4 px from the right edge at half height, the end where the thumb comes to rest when
    // the switch is on.
    QColor thumbSideColour() {
        return toggle->grab().toImage().pixelColor(toggle->width() - 4, toggle->height() / 2);
    }
};

TEST_F(ToggleTest, AClickAsksForTheOtherStateAndShowsWhatItIsGiven) {
    uitest::press(toggle, QPoint(10, 10));
    uitest::release(toggle, QPoint(10, 10));
    EXPECT_EQ(asked, std::vector<bool>{true});
    // The click has reported true, yet the state stays off until the owner of the state sets it.
    EXPECT_FALSE(toggle->isChecked());
    toggle->setChecked(true);
    EXPECT_TRUE(toggle->isChecked());
    testenv::clock().advance(300);
    uitest::press(toggle, QPoint(10, 10));
    uitest::release(toggle, QPoint(10, 10));
    // The second request is false because the state is now on. setChecked(true) has added no entry
    // of its own, so setting the state in code is not reported as a request.
    EXPECT_EQ(asked, (std::vector<bool>{true, false}));
}

TEST_F(ToggleTest, TheTrackTakesTheAccentColourOnceTheThumbHasMoved) {
    const QColor off = thumbSideColour();
    toggle->setChecked(true);
    // Part of the way through the move, which is over after the 300 ms in total.
    testenv::clock().advance(100);
    const QColor between = thumbSideColour();
    testenv::clock().advance(200);
    // On: the accent track shows at the left end, the thumb covers the right end.
    const QImage on = toggle->grab().toImage();
    EXPECT_EQ(on.pixelColor(6, on.height() / 2), QColor(0x0D, 0x53, 0xFF));
    EXPECT_EQ(on.pixelColor(on.width() - 8, on.height() / 2), QColor(Qt::white));
    EXPECT_NE(off, between);
    // A switch at rest must not keep a frame timer running.
    EXPECT_EQ(testenv::clock().pendingTimers(), 0u);
}

TEST_F(ToggleTest, TheScaleSizesTheWholeSwitch) {
    ToggleSwitch big(ToggleStyle{.scale = 2.0});
    EXPECT_EQ(toggle->sizeHint(), QSize(51, 31));
    EXPECT_EQ(big.sizeHint(), QSize(102, 62));
}

TEST_F(ToggleTest, AClickDoesNotTakeTheKeyboardFocus) {
    auto* video = new QWidget(window.get());
    video->setGeometry(100, 0, 100, 100);
    video->setFocusPolicy(Qt::StrongFocus);
    video->show();
    video->setFocus();
    uitest::clickAt(window.get(), toggle->geometry().center());
    // focusWidget() names the child that would hold the focus in this window, so the check does
    // not depend on the window being active.
    EXPECT_EQ(window->focusWidget(), video);
    // Shows that the click did reach the switch and that the focus was not kept merely because
    // nothing was hit.
    EXPECT_EQ(asked, std::vector<bool>{true});
}

}  // namespace
