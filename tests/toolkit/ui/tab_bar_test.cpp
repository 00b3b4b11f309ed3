/*
 * Runs a tab bar and a page view off one shared controller, through clicks, swipes and sideways
 * scrolling. A gesture on either view changes the controller, whose position moves the indicator
 * and the pages until they settle. The fixture's listener records a switch as "from->to" only once
 * the move is over, so tests have to call finishMove() before they expect an entry. Calling
 * build() again gives the same bar and pages a fresh controller.
 */
#include "toolkit/ui/tab_bar.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWheelEvent>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/test_env.h"
#include "tests/toolkit/ui/ui_test_support.h"
#include "toolkit/ui/tab_controller.h"
#include "toolkit/ui/tab_pages.h"

using toolkit::TabController;

namespace {

// Three tabs over three pages in a 240 by 300 window, as a side panel lays them out.
struct Tabs : ::testing::Test {
    void SetUp() override {
        window = uitest::makeWindow(QSize(240, 300));
        bar = new toolkit::TabBar(toolkit::TabBarStyle{}, window.get());
        bar->setGeometry(0, 0, 240, 40);
        pagesView = new toolkit::TabPages(window.get());
        pagesView->setGeometry(0, 60, 240, 240);
        for (int i = 0; i < 3; ++i) pages.push_back(new QWidget);
        build(0);
        bar->show();
        pagesView->show();
    }
    void build(int initIndex) {
        // A replaced controller is not deleted here; it remains a child of the window until the
        // window goes.
        controller = new TabController(3, initIndex, window.get());
        // The listener keeps its own pointer because the member is overwritten by the next
        // build(), and an older controller's listener must go on reading its own controller.
        controller->addListener([this, c = controller] {
            // Skips calls made while the pages are still moving, which leaves one record for each
            // finished switch.
            if (c->indexIsChanging()) return;
            switches.push_back(std::to_string(c->previousIndex()) + "->" + std::to_string(c->index()));
        });
        bar->setTabs({"Videos", "Summary", "Slides"}, controller);
        pagesView->setPages(pages, controller);
    }
    void clickTab(int index) {
        const QPoint at = bar->tabRect(index).center();
        uitest::press(bar, at);
        uitest::release(bar, at);
    }
    void swipe(int dx) {
        const QPoint from(120, 100);
        uitest::press(pagesView, from);
        // Multiplying before dividing makes the last step exactly dx: -30 gives -7, -15, -22, -30.
        // The 2 px downwards make the swipe slightly uneven, but still clearly sideways.
        for (int step = 1; step <= 4; ++step) uitest::move(pagesView, from + QPoint(dx * step / 4, 2));
        uitest::release(pagesView, from + QPoint(dx, 2));
    }
    // The 20 ms on top let the closing frame run after the nominal duration.
    static void finishMove() { testenv::clock().advance(TabController::kSwitchMs + 20); }

    std::unique_ptr<QWidget> window;
    toolkit::TabBar* bar = nullptr;
    toolkit::TabPages* pagesView = nullptr;
    std::vector<QWidget*> pages;
    TabController* controller = nullptr;
    std::vector<std::string> switches;
};

TEST_F(Tabs, TabsShareTheBarAndTheIndicatorSitsUnderTheLabelInset) {
    // 240 px shared by three tabs gives 80 px each.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(bar->tabRect(i), QRect(80 * i, 0, 80, 40));
    const QRectF label = bar->labelRect(0);
    EXPECT_EQ(label.height(), 30) << "10 px under the label";
    const QRectF indicator = bar->indicatorRect();
    EXPECT_DOUBLE_EQ(indicator.left(), label.left() + 8);
    EXPECT_DOUBLE_EQ(indicator.right(), label.right() - 8);
    // 38 + 2 = 40, so the indicator ends at the bar's lower edge.
    EXPECT_EQ(indicator.top(), 38);
    EXPECT_EQ(indicator.height(), 2);
    EXPECT_EQ(pages[0]->geometry(), QRect(0, 0, 240, 240));
    EXPECT_TRUE(pages[0]->isVisible());
    EXPECT_FALSE(pages[1]->isVisible()) << "a page out of view is not painted";
}

TEST_F(Tabs, AClickSwitchesOnceTheMoveEndsAndTheListenerHearsItOnce) {
    clickTab(2);
    EXPECT_EQ(controller->index(), 2) << "selected at once";
    EXPECT_TRUE(controller->indexIsChanging());
    EXPECT_TRUE(switches.empty()) << "not while the pages move";
    testenv::clock().advance(TabController::kSwitchMs / 2);
    // The position is fractional and runs straight from 0 to 2, while index() has already jumped
    // to the target.
    const double halfWay = controller->position();
    EXPECT_GT(halfWay, 0.0);
    EXPECT_LT(halfWay, 2.0);
    EXPECT_GT(bar->indicatorRect().left(), bar->labelRect(0).left() + 8) << "the indicator follows";
    finishMove();
    EXPECT_EQ(switches, std::vector<std::string>{"0->2"});
    EXPECT_FALSE(controller->indexIsChanging());
    EXPECT_EQ(pages[2]->geometry(), QRect(0, 0, 240, 240));
    EXPECT_FALSE(pages[0]->isVisible());

    // The page is already selected, so the record must stay at one entry.
    clickTab(2);
    finishMove();
    EXPECT_EQ(switches.size(), 1u) << "the selected tab switches nothing";
}

TEST_F(Tabs, ASwipeSwitchesToTheNeighbourAndAShortOneSpringsBack) {
    struct Case {
        const char* name;
        int dx;
        int index;
        std::vector<std::string> heard;
    };
    // A page is 240 px wide: 120 px is half of it and switches, 30 px is an eighth and does not.
    const Case cases[] = {
        {"left: the next page", -120, 1, {"0->1"}},
        {"too short: back", -30, 0, {}},
        {"right on the first page: stays", 120, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts on page 0 with a new controller, so the result of one swipe does not
        // carry over to the next.
        build(0);
        switches.clear();
        swipe(c.dx);
        EXPECT_TRUE(switches.empty()) << "not before the pages settle";
        finishMove();
        EXPECT_EQ(controller->index(), c.index);
        EXPECT_EQ(switches, c.heard);
        EXPECT_EQ(pages[c.index]->geometry(), QRect(0, 0, 240, 240));
    }
}

TEST_F(Tabs, ASidewaysScrollSwitchesOnePageAtATime) {
    const auto scroll = [this](int dx) {
        // The pixel delta is left empty, so the view has to work from the angle delta, where 120
        // is one standard wheel step.
        QWheelEvent wheel(QPointF(120, 100), pagesView->mapToGlobal(QPointF(120, 100)), QPoint(),
                          QPoint(dx, 0), Qt::NoButton, Qt::NoModifier, Qt::ScrollUpdate, false);
        QApplication::sendEvent(pagesView, &wheel);
    };
    scroll(-60);
    finishMove();
    EXPECT_TRUE(switches.empty()) << "half a step";
    // Adds up with the first half to -120, a full step, so the earlier half must be remembered
    // across the wait. If the scroll after it were not dropped, the view could go on to page 2.
    scroll(-60);
    scroll(-120) /* while moving: dropped */;
    finishMove();
    EXPECT_EQ(switches, std::vector<std::string>{"0->1"});
}

TEST_F(Tabs, ANewControllerStartsAtItsIndexWithoutAnnouncingIt) {
    build(2);
    // Checked without advancing the clock: a new controller is in place at once and does not
    // animate from 0.
    EXPECT_EQ(controller->position(), 2.0);
    EXPECT_EQ(pages[2]->geometry(), QRect(0, 0, 240, 240));
    EXPECT_DOUBLE_EQ(bar->indicatorRect().left(), bar->labelRect(2).left() + 8);
    EXPECT_TRUE(switches.empty());
}

}  // namespace
