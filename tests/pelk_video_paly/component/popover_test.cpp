/*
 * Moves the pointer and the test clock over a small window to check when a hover popover opens,
 * grows and closes, and where a pop menu is placed. Entering the anchor starts the popover at
 * once, leaving it starts a delay, and only when that runs out does the closing animation begin
 * and the exit callback run. Both fixtures share the window and the anchor. Time passes only
 * through advance(), so each test reads as a timeline.
 */
#include "pelk_video_paly/component/popover.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QWindow>
#include <memory>

#include "pelk_video_paly/component/pop_menu.h"
#include "tests/support/test_env.h"

namespace {

using pelk::PopMenu;
using pelk::Popover;

// A fixed-size panel.
QWidget* panel(QSize size) {
    auto* widget = new QWidget;
    widget->setFixedSize(size);
    return widget;
}

// A 800 x 600 window with a 40 x 32 anchor at (500, 540) and a 100 x 200 popover
// content 24 px right of the anchor's right edge, 40 px above its bottom.
class PopoverTest : public ::testing::Test {
protected:
    void SetUp() override {
        window->resize(800, 600);
        anchor = new QWidget(window.get());
        anchor->setGeometry(500, 540, 40, 32);
        // With the anchor's right edge at 540 and its bottom at 572, the offsets -24 and 40 put
        // the content's right edge at 564 and its bottom at 532. At 100 x 200 its top left corner
        // is therefore (464, 332).
        popover = new Popover(
            anchor, -24, 40,
            [] {
                return panel({100, 200});
            },
            Qt::AlignBottom | Qt::AlignHCenter);
        popover->onEnter([this] { ++enters; });
        popover->onExit([this] { ++exits; });
        window->show();
        // Parks the pointer away from the anchor, so that a test's first move onto it counts as an
        // enter.
        moveTo({5, 5});
    }
    // Lets delays and animations run out while the counters their callbacks write to still exist.
    void TearDown() override { testenv::clock().advance(1000); }

    void moveTo(QPoint at) { QTest::mouseMove(window->windowHandle(), at); }
    static void advance(std::int64_t ms) { testenv::clock().advance(ms); }

    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QWidget* anchor = nullptr;
    Popover* popover = nullptr;
    int enters = 0;
    int exits = 0;
};

TEST_F(PopoverTest, AShortHoverShowsTheContentLateThenClosesItWithOnExit) {
    moveTo({520, 550});
    EXPECT_EQ(enters, 1);
    ASSERT_TRUE(popover->isOpen());
    // Placed at full size: right edge 24 px right of the anchor's, bottom 40 px above.
    EXPECT_EQ(popover->contentGeometry(), QRect(540 + 24 - 100, 572 - 40 - 200, 100, 200));
    // The pointer leaves at 100 ms, so the 200 ms delay ends at 300 ms, just when the opening
    // animation is complete.
    advance(100);
    moveTo({5, 5});
    advance(80);
    EXPECT_DOUBLE_EQ(popover->contentOpacity(), 0.0) << "still invisible 180 ms after the enter";
    advance(10);
    EXPECT_GT(popover->contentOpacity(), 0.0) << "visible from about 185 ms";
    advance(110);
    EXPECT_DOUBLE_EQ(popover->progress(), 1.0);
    // The exit callback belongs to the start of closing, not to the moment the pointer left, and
    // it does not run again when closing ends.
    EXPECT_EQ(exits, 1) << "200 ms after the exit the closing starts";
    advance(Popover::kAnimationMs);
    EXPECT_FALSE(popover->isOpen());
    EXPECT_EQ(exits, 1);
}

TEST_F(PopoverTest, EnteringTheContentWithinTheDelayKeepsItOpen) {
    moveTo({520, 550});
    advance(Popover::kAnimationMs);
    ASSERT_TRUE(popover->isFullyOpen());
    moveTo({5, 5});
    // 150 ms is inside the 200 ms delay, so entering the content now calls the closing off and
    // counts as a second enter.
    advance(150);
    moveTo(popover->contentGeometry().center());
    EXPECT_EQ(enters, 2);
    advance(1000);
    EXPECT_TRUE(popover->isFullyOpen());
    EXPECT_EQ(exits, 0);
    // The full-size content is the real widget, under the pointer.
    EXPECT_TRUE(popover->content()->isVisible());
    EXPECT_EQ(window->childAt(popover->contentGeometry().center()), popover->content());
}

TEST_F(PopoverTest, ARebuildWithVisibleFalseClosesItUnderThePointer) {
    moveTo({520, 550});
    advance(Popover::kAnimationMs);
    moveTo(popover->contentGeometry().center());
    advance(Popover::kAnimationMs);
    // No delay applies here: closing starts at once, so after 150 ms the progress is already half
    // way down.
    popover->applyVisible(false);
    advance(150);
    EXPECT_NEAR(popover->progress(), 0.5, 0.01);
    advance(150);
    EXPECT_FALSE(popover->isOpen());
    // A rebuild with visible true opens it without the pointer.
    moveTo({5, 5});
    // Waits out whatever closing the pointer's departure may have started, so that only
    // applyVisible(true) can open the popover next.
    advance(Popover::kCloseDelayMs + Popover::kAnimationMs);
    popover->applyVisible(true);
    advance(Popover::kAnimationMs);
    EXPECT_TRUE(popover->isFullyOpen());
}

TEST_F(PopoverTest, WhileItGrowsOnlyTheScaledRectangleTakesThePointer) {
    popover->applyVisible(true);
    // At half progress the 100 x 200 content covers 50 x 100, standing on the bottom edge. A point
    // 10 px above the bottom hits it, and one 10 px below the full top misses it.
    advance(150);
    const QRect full = popover->contentGeometry();
    // Grown from the bottom centre to half its size.
    EXPECT_EQ(window->childAt(QPoint(full.center().x(), full.bottom() - 10)),
              popover->content()->parentWidget());
    EXPECT_EQ(window->childAt(QPoint(full.center().x(), full.top() + 10)), nullptr);
    advance(150);
    EXPECT_EQ(window->childAt(QPoint(full.center().x(), full.top() + 10)), popover->content());
}

TEST_F(PopoverTest, AHiddenAnchorTakesTheContentAwayAndAGoneAnchorEndsThePopover) {
    popover->applyVisible(true);
    advance(Popover::kAnimationMs);
    // Hiding the anchor closes the popover without any animation, as the clock does not move
    // before the check.
    anchor->hide();
    EXPECT_FALSE(popover->isOpen());
    popover->applyVisible(true);
    EXPECT_FALSE(popover->isOpen()) << "no anchor on screen, nothing to open beside";
    anchor->show();
    popover->applyVisible(true);
    advance(Popover::kAnimationMs);
    EXPECT_TRUE(popover->isFullyOpen());
    moveTo({520, 550});
    moveTo({5, 5});
    // The popover ends with its anchor while the close delay is still running, so neither pointer
    // may be used from here on.
    delete anchor;
    advance(Popover::kCloseDelayMs);
    EXPECT_EQ(exits, 0) << "the delay checks that the popover still lives";
}

// PopMenu, on the same window.
class PopMenuTest : public PopoverTest {
protected:
    // The window belongs to the base fixture, so it is built before the menus and destroyed after
    // them.
    PopMenu menus{window.get()};
};

TEST_F(PopMenuTest, TopAloneHangsItBelowTheAnchorBottomFromTheWindowsBottom) {
    menus.pop(panel({120, 60}), anchor, 8, {.top = 12});
    ASSERT_TRUE(menus.isShown());
    // The left edge is the anchor's 500 plus the offset 8, and the top is its bottom 572 plus 12,
    // which is 584.
    EXPECT_EQ(menus.menu()->geometry(), QRect(508, 572 + 12, 120, 60));
    menus.pop(panel({120, 60}), anchor, 8, {.bottom = 84});
    // Here the anchor gives only the left edge. The menu's bottom lies 84 px above the window's,
    // at 516, so its top is at 456.
    EXPECT_EQ(menus.menu()->geometry(), QRect(508, 600 - 84 - 60, 120, 60));
    EXPECT_EQ(menus.menu()->geometry().bottom() + 1, 600 - 84);
    // A second pop replaced the first: one menu on the window.
    EXPECT_EQ(toolkit::OverlayHost::of(window.get()).entries().size(), 1u);
}

TEST_F(PopMenuTest, HideKeepsItWhileThePointerIsInsideAndLeavingTakesItAway) {
    int menuEnters = 0;
    int menuExits = 0;
    menus.pop(
        panel({120, 60}), anchor, 0, {.bottom = 84}, [&] { ++menuEnters; }, [&] { ++menuExits; });
    const QRect box = menus.menu()->geometry();
    moveTo(box.center());
    EXPECT_EQ(menuEnters, 1);
    menus.hide();
    EXPECT_TRUE(menus.isShown());
    // With true the menu goes even though the pointer is still inside.
    menus.hide(true);
    EXPECT_FALSE(menus.isShown());
    // Moves the pointer out of the box before the second menu opens at the same place, so that the
    // next move in is a real enter.
    moveTo({5, 5});

    menus.pop(
        panel({120, 60}), anchor, 0, {.bottom = 84}, [&] { ++menuEnters; }, [&] { ++menuExits; });
    moveTo(box.center());
    moveTo({5, 5});
    EXPECT_FALSE(menus.isShown());
    EXPECT_EQ(menuExits, 1);
}

TEST_F(PopMenuTest, AnAnchorWithoutABoxShowsNothing) {
    anchor->hide();
    menus.pop(panel({120, 60}), anchor, 0, {.top = 12});
    EXPECT_FALSE(menus.isShown());
    menus.pop(panel({120, 60}), nullptr, 0, {.top = 12});
    EXPECT_FALSE(menus.isShown());
    // The point lies within the anchor's 500 to 540 by 540 to 572, but a hidden anchor contains no
    // pointer.
    EXPECT_FALSE(PopMenu::isMouseStillInWidget({510, 550}, anchor));
    anchor->show();
    EXPECT_TRUE(PopMenu::isMouseStillInWidget({510, 550}, anchor));
}

}  // namespace
