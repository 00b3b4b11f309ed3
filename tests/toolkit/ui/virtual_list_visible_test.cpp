#include <gtest/gtest.h>

#include <QApplication>
#include <QWheelEvent>
#include <memory>
#include <vector>

#include "tests/support/test_env.h"
#include "tests/toolkit/ui/ui_test_support.h"
#include "toolkit/ui/virtual_list.h"

using toolkit::VirtualList;

namespace {

// A 300 x 400 list of rows of different heights under a 40 px header: row i is
// 100 + 10 * (i % 3) high.
struct VirtualListVisibleTest : ::testing::Test {
    std::unique_ptr<QWidget> window = uitest::makeWindow(QSize(300, 400));
    VirtualList* list = new VirtualList(window.get());
    std::vector<std::vector<int>> reports;
    int user = 0;

    VirtualListVisibleTest() {
        list->setGeometry(0, 0, 300, 400);
        list->show();
        list->setBuilder([](int, QWidget* parent) { return new QWidget(parent); });
        auto* header = new QWidget;
        list->addHeader(header, 40, false);
        list->setExtent([](int index, int) { return 100 + 10 * (index % 3); });
        QObject::connect(list, &VirtualList::visibleIndexesChanged,
                         [this](const std::vector<int>& v) { reports.push_back(v); });
        QObject::connect(list, &VirtualList::userScrolled, [this] { ++user; });
        list->setCount(30);
    }

    void wheel(QPoint pixels, Qt::ScrollPhase phase) {
        QWheelEvent event(QPointF(10, 10), QPointF(10, 10), pixels, pixels * 2, Qt::NoButton, {}, phase,
                          false);
        QApplication::sendEvent(list, &event);
    }
};

TEST_F(VirtualListVisibleTest, VisibleRowsAreThoseWhoseSlotTouchesTheViewport) {
    // Rows 0..3 start at 40, 140, 250, 370 (below the header); the viewport is 400 high.
    EXPECT_EQ(list->visibleIndexes(), (std::vector<int>{0, 1, 2, 3}));
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), (std::vector<int>{0, 1, 2, 3}));

    // At 140 the header and row 0 are gone exactly: row 0's slot ends at the top edge.
    list->jumpTo(140);
    EXPECT_EQ(list->visibleIndexes(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(reports.back(), list->visibleIndexes());

    // The same rows again report nothing new.
    const auto count = reports.size();
    list->jumpTo(141);
    EXPECT_EQ(reports.size(), count);

    list->setCount(0);
    EXPECT_TRUE(list->visibleIndexes().empty());
    EXPECT_TRUE(reports.back().empty());
}

TEST_F(VirtualListVisibleTest, JumpToIndexMovesAtOnceWithoutCountingAsTheUsers) {
    struct Case {
        int index;
        double alignment;
        double offset;
    };
    // Row 10 starts at 40 + 3 * 330 + 100 = 1130 and is 110 high.
    const std::vector<Case> cases = {
        {10, 0, 1130},
        {10, 1, 1130 - (400 - 110)},
        {29, 0, list->maxScrollExtent()},  // clamped to the end
        {0, 0, 40},
        {-1, 0, 40},  // outside the rows: stays
        {30, 0, 40},
    };
    for (const auto& c : cases) {
        list->jumpToIndex(c.index, c.alignment);
        EXPECT_EQ(list->offset(), c.offset) << c.index << " at " << c.alignment;
    }
    EXPECT_EQ(user, 0);
    testenv::clock().advance(1000);
    EXPECT_EQ(list->offset(), 40) << "no animation follows a jump";
}

TEST_F(VirtualListVisibleTest, ATouchpadPanIsTheUsersFromItsFirstEvent) {
    wheel({}, Qt::ScrollBegin);
    EXPECT_EQ(user, 1) << "the pan's start, before any movement";
    EXPECT_EQ(list->offset(), 0);
    wheel({0, -30}, Qt::ScrollUpdate);
    EXPECT_EQ(user, 2);
    EXPECT_EQ(list->offset(), 30);
}

}  // namespace
