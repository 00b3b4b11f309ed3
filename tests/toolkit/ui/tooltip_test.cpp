/*
 * Rests the pointer on a button and checks when its tooltip appears, where it is placed and what
 * makes it go. The tip is an overlay entry of the window, not a child of the bar, so it can reach
 * beyond the bar. It goes below the button with a 4 px gap, or above it when there is no room.
 * Tests either move the mouse and advance the clock by the 500 ms wait, or call show() directly.
 */
#include "toolkit/ui/tooltip.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QTest>
#include <QWidget>
#include <QtMath>
#include <memory>

#include "tests/support/app_font.h"
#include "tests/support/test_env.h"
#include "tests/toolkit/ui/ui_test_support.h"

using toolkit::Tooltip;

namespace {

struct TooltipTest : ::testing::Test {
    std::unique_ptr<QWidget> window = uitest::makeWindow(QSize(300, 200));
    QWidget* bar = new QWidget(window.get());
    QWidget* button = new QWidget(bar);
    // Declared before the tip, whose style takes this font, since members are initialised in order
    // of declaration.
    QFont font = testenv::pinAppFont(12);
    Tooltip* tip = new Tooltip(button, "全屏", toolkit::TooltipStyle{.font = font, .waitMs = 500});

    TooltipTest() {
        // A bar 30 px high: the tip below the button lies outside it.
        bar->setGeometry(0, 100, 300, 30);
        button->setGeometry(100, 5, 20, 20);
        bar->show();
        button->show();
    }
};

TEST_F(TooltipTest, ShowsBelowItsAnchorAfterTheRestingTimeAndGoesOnLeave) {
    // Starts outside the button, so the next move, to its centre at (110, 115), counts as entering
    // it.
    QTest::mouseMove(window->windowHandle(), QPoint(10, 10));
    QTest::mouseMove(window->windowHandle(), QPoint(110, 115));
    testenv::clock().advance(499);
    EXPECT_FALSE(tip->isShown());
    testenv::clock().advance(1);
    ASSERT_TRUE(tip->isShown());
    const QRect at = tip->tip()->geometry();
    // Bar top, button top within the bar, button height and gap: 129.
    EXPECT_EQ(at.top(), 100 + 5 + 20 + 4);
    // One pixel of tolerance, as a tip of odd or even width cannot always be centred exactly.
    EXPECT_NEAR(at.center().x(), 110, 1);
    // Two CJK characters of the pinned face, and the padding around them.
    EXPECT_EQ(at.width(), qCeil(QFontMetricsF(font).horizontalAdvance("全屏")) + 16);
    EXPECT_EQ(tip->tip()->parentWidget(), window.get());
    QTest::mouseMove(window->windowHandle(), QPoint(10, 20));
    EXPECT_FALSE(tip->isShown());
    testenv::clock().advance(0);
}

TEST_F(TooltipTest, GoesAboveAnAnchorAtTheBottomOfTheWindow) {
    // A control bar along the window's bottom edge: no room under it.
    bar->setGeometry(0, 170, 300, 30);
    QTest::mouseMove(window->windowHandle(), QPoint(10, 10));
    QTest::mouseMove(window->windowHandle(), QPoint(110, 185));
    testenv::clock().advance(500);
    ASSERT_TRUE(tip->isShown());
    const QRect at = tip->tip()->geometry();
    // The button spans y 175 to 194, so a tip below would start at 199 in a window 200 px high.
    // Above, it has to end at 171; the added 1 makes up for QRect::bottom() naming the last row
    // inside.
    EXPECT_EQ(at.bottom() + 1, 170 + 5 - 4) << "4 px above the button";
    EXPECT_NEAR(at.center().x(), 110, 1);
    QTest::mouseMove(window->windowHandle(), QPoint(10, 20));
    testenv::clock().advance(0);
}

TEST_F(TooltipTest, AClickOnTheTipGoesThroughAndAPressHidesIt) {
    tip->show();
    auto* beneath = new uitest::PressRecorder("beneath", window.get());
    // Reaches from y = 130 to the window's lower edge, so the tip's centre lies over it.
    beneath->setGeometry(0, 130, 300, 70);
    beneath->show();
    uitest::PressRecorder::presses().clear();
    uitest::clickAt(window.get(), tip->tip()->geometry().center());
    EXPECT_EQ(uitest::PressRecorder::presses(), std::vector<std::string>{"beneath"});
    // The press goes to the button, not to the tip, and hides the tip without waiting for the
    // pointer to leave.
    uitest::press(button, QPoint(5, 5));
    EXPECT_FALSE(tip->isShown());
    testenv::clock().advance(0);
}

TEST_F(TooltipTest, GoesWithItsAnchor) {
    tip->show();
    ASSERT_TRUE(tip->isShown());
    delete button;
    testenv::clock().advance(0);
    // Asks the host, not the tooltip, which was built on the button that is now deleted.
    EXPECT_TRUE(toolkit::OverlayHost::of(window.get()).entries().empty());
}

}  // namespace
