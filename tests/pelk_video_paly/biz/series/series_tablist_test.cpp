/*
 * Drives the tab list by simulated hovers and clicks and checks the columns it opens, their
 * geometry, highlights and callbacks. The fixture's callbacks record what was hovered, tapped or
 * dismissed, and the hover callback holds its answer back until the test completes it, so the time
 * before the children arrive can be examined. Time moves only as a test advances the clock. Column
 * numbers start at 1, as tab levels do, while row indexes start at 0.
 */
#include "pelk_video_paly/biz/series/widgets/series_tablist.h"

#include <gtest/gtest.h>

#include <QTest>

#include "pelk_video_paly/biz/series/widgets/series_panel.h"
#include "pelk_video_paly/biz/series/widgets/series_panel_headers.h"
#include "pelk_video_paly/biz/series/widgets/series_tab_column.h"
#include "pelk_video_paly/biz/series/widgets/tablist_poper.h"
#include "tests/pelk_video_paly/store/effects/playback_behaviour_env.h"
#include "tests/support/probe.h"
#include "toolkit/async/completer.h"
#include "toolkit/ui/virtual_list.h"

namespace pelk {
namespace series_tablist_test {

using toolkit::Json;

SeriesTabPtr tab(const std::string& id, const std::string& name, int level, bool hasSubTabs = false) {
    auto t = std::make_shared<CloudVideoSeriesTab>();
    t->tabId = id;
    t->name = name;
    t->level = level;
    t->hasSubTabs = hasSubTabs;
    return t;
}

// Links both ways. The parents are set before the move, which leaves the vector without its
// children. hasSubTabs is not touched here, so callers set it themselves.
void adopt(const SeriesTabPtr& parent, std::vector<SeriesTabPtr> children) {
    for (auto& c : children) c->parentTab = parent;
    parent->subTabs = std::move(children);
}

// Ids count from 0 and names from 1, so the tab at index 1 is "第2季".
std::vector<SeriesTabPtr> tabs(int n, const std::string& prefix = "第") {
    std::vector<SeriesTabPtr> out;
    for (int i = 0; i < n; ++i)
        out.push_back(tab("t" + std::to_string(i), prefix + std::to_string(i + 1) + "季", 1));
    return out;
}

// The Enter event is also sent by hand, so the row gets one before this returns, whether or not
// the mouse move produces it.
void hover(QWidget* row) {
    QTest::mouseMove(row, QPoint(20, 10));
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(row, &enter);
}

// A tab list opened from an entry at the right of a 900 x 720 window.
class SeriesTablistTest : public ::testing::Test {
protected:
    // As the first member it is built before the window and destroyed after it.
    testenv::PlaybackBehaviourEnv env;  // the rows follow the video manager's play state
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QWidget* anchor = new QWidget(window.get());
    SeriesTablist* list = nullptr;
    std::vector<SeriesTabPtr> hovered;
    std::vector<SeriesTabPtr> tapped;
    std::shared_ptr<toolkit::Completer<void>> reply;
    int dismissed = 0;

    SeriesTablistTest() {
        window->resize(900, 720);
        anchor->setGeometry(800, 100, 68, 20);
        window->show();
    }
    // The list is a child of the window, so it is deleted first and the window then has only the
    // anchor left to delete. The clock moves on while env still exists.
    ~SeriesTablistTest() override {
        delete list;
        window.reset();
        testenv::clock().advance(5000);
    }

    // Must not be called again before the previous list is deleted, since the pointer is simply
    // overwritten.
    void open(std::vector<SeriesTabPtr> level1) {
        SeriesTablist::Inputs in;
        in.tabs = std::move(level1);
        in.anchor = anchor;
        in.onTap = [this](const SeriesTabPtr& t) { tapped.push_back(t); };
        in.onDismiss = [this] { ++dismissed; };
        // The tab and the holder are taken by value so that they outlive the wait, and the local
        // pointer keeps the completer alive even if a later hover replaces reply. subTabs is read
        // only after the wait, so children adopted in the meantime are the ones handed over.
        in.onHover = [this](SeriesTabPtr t, SeriesTablist::ColumnHolder holder) -> toolkit::Task<void> {
            hovered.push_back(t);
            auto wait = std::make_shared<toolkit::Completer<void>>();
            reply = wait;
            co_await wait->future();
            holder(t->subTabs);
        };
        list = new SeriesTablist(std::move(in), window.get());
        // 868 is the entry's right edge, 800 + 68, which the column positions are measured from.
        list->setGeometry(0, 0, 868, 720);
        list->show();
        toolkit::drainPosted();
    }
    QWidget* row(int column, int index) { return list->column(column)->rows()->builtRow(index); }
};

TEST_F(SeriesTablistTest, ColumnsAreAsHighAsTheirRowsUpTo390AndAtMost202Wide) {
    struct Case {
        int count;
        int height;
    };
    // Each row adds 36 px to a fixed 20: one row gives 56 and ten give 380. Eleven would need 416,
    // so the height stops at 390 and the column scrolls.
    for (const auto& c : std::vector<Case>{{1, 56}, {10, 380}, {11, 390}, {40, 390}}) {
        SCOPED_TRACE(c.count);
        open(tabs(c.count));
        EXPECT_EQ(list->columnGeometry(1).height(), c.height);
        // Whatever does not fit scrolls inside the column.
        auto* rows = list->column(1)->rows();
        EXPECT_EQ(rows->maxScrollExtent() > 0, c.count > 10);
        delete list;
        list = nullptr;
    }
    open({tab("a", std::string(60, 'W'), 1), tab("b", "短", 1)});
    EXPECT_EQ(list->columnGeometry(1).width(), SeriesTablist::kMaxWidth);
    EXPECT_LT(SeriesTablist::tabMaxWidth({tab("c", "短", 1)}), SeriesTablist::kMaxWidth);
    // With no tabs to measure, the width is the maximum rather than zero.
    EXPECT_EQ(SeriesTablist::tabMaxWidth({}), SeriesTablist::kMaxWidth);
    // The first column ends 15 px left of the entry's right edge, level with the entry.
    EXPECT_EQ(list->columnGeometry(1).right() + 1, 868 - 15);
    EXPECT_EQ(list->columnGeometry(1).top(), 10 + 100 + 12);
}

TEST_F(SeriesTablistTest, AColumnThatDoesNotFitBelowTheEntryEnds30PxAboveTheBottom) {
    // Level with the entry the column would start at 622, and five rows take 200 px, which passes
    // the window's 720.
    anchor->move(800, 600);
    open(tabs(5));
    EXPECT_EQ(list->columnGeometry(1).bottom() + 1, 720 - 30);
}

TEST_F(SeriesTablistTest, HoveringATabWithLoadedChildrenOpensTheNextColumnToItsLeftAtOnce) {
    auto level1 = tabs(3);
    // Children are given at two levels before opening, so each hover finds its next column's tabs
    // already there.
    level1[0]->hasSubTabs = true;
    adopt(level1[0], {tab("c1", "上", 2, true), tab("c2", "下", 2)});
    adopt(level1[0]->subTabs[0], {tab("g1", "1-3", 3), tab("g2", "4-6", 3)});
    open(level1);

    hover(row(1, 0));
    ASSERT_NE(list->column(2), nullptr);
    EXPECT_TRUE(hovered.empty());  // no request for loaded children
    EXPECT_EQ(list->columnTabs(2).size(), 2u);
    // To the left, 5 px over the first column.
    EXPECT_EQ(list->columnGeometry(2).right() + 1, list->columnGeometry(1).left() + 5);

    hover(row(2, 0));
    ASSERT_NE(list->column(3), nullptr);
    EXPECT_EQ(list->columnGeometry(3).right() + 1, list->columnGeometry(2).left() + 5);

    // A level-3 tab moves the highlight alone.
    const QRect third = list->columnGeometry(3);
    hover(row(3, 1));
    EXPECT_EQ(list->hoveredTab(), level1[0]->subTabs[0]->subTabs[1]);
    // Level 3 is the deepest, so hovering there neither opens nor moves a column, and the tabs on
    // the path to it stay highlighted.
    EXPECT_EQ(list->columnGeometry(3), third);
    EXPECT_NE(list->column(2), nullptr);
    EXPECT_TRUE(list->isHighlighted(level1[0]));
    EXPECT_TRUE(list->isHighlighted(level1[0]->subTabs[0]));

    // A level-1 tab without children closes the deeper columns.
    hover(row(1, 2));
    EXPECT_EQ(list->column(2), nullptr);
    EXPECT_EQ(list->column(3), nullptr);
}

TEST_F(SeriesTablistTest, ChildrenThatTakeLongShowTheLoadingAnimationUntilTheyCome) {
    auto level1 = tabs(2);
    // The flag without any children is what makes the hover ask for them.
    level1[1]->hasSubTabs = true;
    open(level1);
    auto* second = qobject_cast<SeriesTabRow*>(row(1, 1));
    ASSERT_NE(second, nullptr);
    hover(second);
    ASSERT_EQ(hovered.size(), 1u);
    EXPECT_EQ(list->column(2), nullptr);
    // Stops one millisecond short of the limit to pin down the exact moment the mark appears.
    testenv::clock().advance(SeriesTablist::kLoadingMarkMs - 1);
    EXPECT_FALSE(second->showsLoading());
    testenv::clock().advance(1);
    EXPECT_TRUE(second->showsLoading());

    // The children have to be in place before the reply completes, because the waiting callback
    // then passes on whatever subTabs holds.
    adopt(level1[1], {tab("x", "全集", 2)});
    reply->complete();
    toolkit::drainPosted();
    EXPECT_FALSE(second->showsLoading());
    ASSERT_NE(list->column(2), nullptr);
    EXPECT_EQ(list->columnTabs(2).front()->name, "全集");
}

TEST_F(SeriesTablistTest, ClicksGoToTheTabOrBesideTheColumnsDismiss) {
    open(tabs(3));
    QTest::mouseClick(row(1, 1), Qt::LeftButton, {}, QPoint(30, 10));
    ASSERT_EQ(tapped.size(), 1u);
    EXPECT_EQ(tapped[0]->name, "第2季");
    EXPECT_EQ(dismissed, 0);
    // The columns end at x = 853 and are at most 202 wide, so x = 100 is well to their left.
    QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(100, 400));
    EXPECT_EQ(dismissed, 1);
}

}  // namespace series_tablist_test
}  // namespace pelk
