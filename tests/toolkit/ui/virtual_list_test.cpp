/*
 * Checks the virtual list's main promises: which rows get built and kept, where rows and headers
 * lie, how scrolls run and end, and how a drag differs from a tap. The fixture's builder names
 * each row and gives it a tap recognizer that counts into a map, while a vector of keys tells the
 * list which row is which. Tests change the keys first and the row count after. Animations run on
 * the test clock, so a scroll moves on when a test advances it. Mouse events go straight to a row,
 * with points given in window coordinates.
 */
#include "toolkit/ui/virtual_list.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>
#include <algorithm>
#include <map>
#include <memory>

#include "tests/support/probe.h"
#include "tests/support/test_env.h"
#include "tests/toolkit/ui/ui_test_support.h"
#include "toolkit/async/event_loop.h"
#include "toolkit/ui/tap_recognizer.h"

using toolkit::StickyInput;
using toolkit::StickyPlacement;
using toolkit::VirtualList;

namespace {

// A 300 x 400 list whose rows are named after their index and count their taps.
struct VirtualListTest : ::testing::Test {
    std::unique_ptr<QWidget> window = uitest::makeWindow(QSize(300, 400));
    VirtualList* list = new VirtualList(window.get());
    std::map<int, int> taps;
    // Rows are told apart by this, which may shift when rows are inserted.
    std::vector<QString> keys;

    VirtualListTest() {
        list->setGeometry(0, 0, 300, 400);
        list->show();
        list->setBuilder([this](int index, QWidget* parent) {
            auto* row = new QWidget(parent);
            // The name is set once, at build time. After an insert the widget keeps its old name,
            // so its taps still count under the index it was built for.
            row->setObjectName(QString::number(index));
            auto* recognizer = new toolkit::TapRecognizer(row);
            recognizer->onTap([this, row](QPoint) { ++taps[row->objectName().toInt()]; });
            return row;
        });
        // An index past the end of the keys gives an empty string instead of reading outside the
        // vector.
        list->setKeyOf([this](int index) { return index < int(keys.size()) ? keys[index] : QString(); });
    }

    // Starts over with the keys "row 0", "row 1" and so on. They are filled before the count is
    // set, so each new row has its key when the list asks for it.
    void fill(int count, int extent) {
        keys.clear();
        for (int i = 0; i < count; ++i) keys.push_back(QString("row %1").arg(i));
        list->setFixedExtent(extent);
        list->setCount(count);
    }

    // A mouse event at a point of the window, delivered to the row under it, as Qt
    // would while the row moves under a held button.
    void sendToRow(QWidget* row, QEvent::Type type, QPoint inWindow) {
        // Qt reports a move with no changed button but the left one still held, and a release with
        // the left button changed and none held.
        const bool buttonEvent = type != QEvent::MouseMove;
        // The local point is worked out again for each event, because the row moves with the
        // scroll while the global point depends on the window alone.
        QMouseEvent event(type, QPointF(row->mapFrom(window.get(), inWindow)),
                          QPointF(window->mapToGlobal(inWindow)), buttonEvent ? Qt::LeftButton : Qt::NoButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(row, &event);
    }

    // Fixes the widget's height; the tests pass the same number to addHeader as its extent.
    QWidget* header(int height) {
        auto* h = new QWidget;
        h->setFixedHeight(height);
        return h;
    }
};

TEST_F(VirtualListTest, OnlyRowsNearTheViewportAreBuilt) {
    fill(5000, 100);
    // 400 px of viewport and 250 px kept below: rows 0 to 6.
    EXPECT_EQ(list->builtIndexes(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(list->maxScrollExtent(), 5000 * 100 - 400);

    list->jumpTo(250'000);
    const auto built = list->builtIndexes();
    ASSERT_FALSE(built.empty());
    EXPECT_EQ(built.front(), 2497);  // 250 px above: rows from 2497.5
    // The viewport ends at 250400, and 250 px more reaches 250650, which lies in row 2506.
    EXPECT_EQ(built.back(), 2506);
    EXPECT_FALSE(list->isBuilt(0));
    // The key exists, but its row is not built at this offset, so the lookup gives null.
    EXPECT_EQ(list->builtRow(QString("row 0")), nullptr);
    EXPECT_EQ(list->builtRow(QString("row 2500")), list->builtRow(2500));
    // Geometry is relative to the viewport: row 2500 starts at 250000 in the content, which is the
    // offset, so its y is 0.
    EXPECT_EQ(list->builtRow(2500)->geometry(), QRect(0, 0, 300, 100));
}

TEST_F(VirtualListTest, AppendingAPageBuildsNoBuiltRowAgain) {
    fill(20, 100);
    // Goes to the old end, 2000 - 400 = 1600, so that the appended rows fall just below the
    // viewport.
    list->jumpTo(list->maxScrollExtent());
    const auto before = list->builtIndexes();
    std::map<int, QWidget*> widgets;
    for (int i : before) widgets[i] = list->builtRow(i);
    // Taken after the jump, so the difference below counts only the builds caused by the append.
    const auto builds = list->buildCount();

    for (int i = 20; i < 45; ++i) keys.push_back(QString("row %1").arg(i));
    list->setCount(45);
    for (int i : before) EXPECT_EQ(list->builtRow(i), widgets[i]) << i;
    // Only new rows in the band below the viewport were built, the old ones not again.
    const auto built = list->builtIndexes();
    // The viewport ends at 2000, and 250 px more reaches 2250, so of the 25 new rows only 20, 21
    // and 22 are due.
    const auto added = std::count_if(built.begin(), built.end(), [](int i) { return i >= 20; });
    EXPECT_GT(added, 0);
    EXPECT_EQ(list->buildCount() - builds, added);
    EXPECT_EQ(list->offset(), 20 * 100 - 400);
}

TEST_F(VirtualListTest, RowsInsertedBeforeKeepTheBuiltWidgetsUnderTheirNewIndexes) {
    fill(10, 100);
    QWidget* first = list->builtRow(0);
    // The keys shift before the list is told, so that when it asks for the key of index 2 it gets
    // "row 0" again.
    keys.insert(keys.begin(), {"new a", "new b"});
    list->insertRows(0, 2);
    EXPECT_EQ(list->builtRow(2), first);
    EXPECT_EQ(list->builtIndexOf("row 0"), 2);
    EXPECT_EQ(list->rowTop(2), 200);
}

TEST_F(VirtualListTest, MeasuredExtentsHeadersAndPaddingMakeTheContent) {
    keys = {"a", "b", "c"};
    // Row 1's height depends on the width: 150 at 300 px wide, 100 at 200.
    list->setExtent([](int index, int width) { return index == 1 ? width / 2 : 50; });
    list->addHeader(header(80), 80, false);
    list->setBottomPadding(12);
    list->setCount(3);
    EXPECT_EQ(list->rowTop(0), 80);
    EXPECT_EQ(list->rowTop(2), 80 + 50 + 150);
    EXPECT_EQ(list->contentExtent(), 80 + 50 + 150 + 50 + 12);
    // A new width makes the measured heights stale. Row 1 shrinks from 150 to 100, which moves row
    // 2 up from 280 to 230.
    list->resize(200, 400);
    EXPECT_EQ(list->rowExtent(1), 100);
    EXPECT_EQ(list->builtRow(2)->geometry(), QRect(0, 80 + 50 + 100, 200, 50));
}

TEST_F(VirtualListTest, APinnedHeaderStaysBelowThePinnedOnesAndAnUnpinnedOneScrollsAway) {
    fill(50, 100);
    auto* info = header(100);
    auto* tabs = header(60);
    const int infoIndex = list->addHeader(info, 100, true);
    list->addHeader(tabs, 60, true);

    struct Case {
        bool infoPinned;
        double offset;
        int infoTop;
        int tabsTop;
    };
    // Unpinned, info moves by the whole offset. Tabs follows it at 100 - offset until it meets the
    // top: 60 at offset 40, but 0 at offset 500, not -400.
    const std::vector<Case> cases = {
        {true, 0, 0, 100},    {true, 500, 0, 100},   {false, 0, 0, 100},
        {false, 40, -40, 60}, {false, 500, -500, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.infoPinned << " at " << c.offset);
        // Set in each case, because the pinned state carries over from the case before.
        list->setHeaderPinned(infoIndex, c.infoPinned);
        list->jumpTo(c.offset);
        EXPECT_EQ(info->y(), c.infoTop);
        EXPECT_EQ(tabs->y(), c.tabsTop);
        // Rows scroll beneath the headers.
        if (QWidget* row = list->builtRow(0)) {
            // Rows start below both headers, at 100 + 60 = 160, and move by the whole offset even
            // while the headers stay put.
            EXPECT_EQ(row->y(), 160 - int(c.offset));
        }
    }
}

TEST_F(VirtualListTest, TheSectionHeaderThatReachedThePinnedHeaderSticksByTheCallersRule) {
    // Rows 0, 5 and 10 are 32 px headers, the others 100 px, under a 60 px pinned header.
    fill(15, 100);
    // Replaces the fixed extent that fill() set, so the rows now differ in height.
    list->setExtent([](int index, int) { return index % 5 == 0 ? 32 : 100; });
    list->addHeader(header(60), 60, true);
    std::vector<StickyInput> asked;
    // The second function decides where the sticking header goes. It notes its input and passes it
    // on to the push-up rule.
    list->setSectionHeaders([](int index) { return index % 5 == 0; },
                            [&asked](const StickyInput& in) {
                                asked.push_back(in);
                                return toolkit::sticky::pushUp(in);
                            });
    // Header 5 lies at 60 + 32 + 400 = 492 in the content.
    struct Case {
        double offset;
        std::optional<int> sticking;
        double top;
    };
    // The content is 60 + 3 * 32 + 12 * 100 = 1356 px high, so the jump to 2000 stops at 956.
    // Header 10 lies at 924 in the content, 32 px above the viewport, and therefore sticks at 60.
    // At 420, header 5 is at 72, so the 32 px header 0 has to start at 72 - 32 = 40.
    const std::vector<Case> cases = {
        {0, 0, 60},    // at its place
        {200, 0, 60},  // scrolled past: stays below the pinned header
        {420, 0, 40},  // header 5 at 72 pushes it up to end there
        {432, 5, 60},  // header 5 reached the pinned header and sticks
        {2000, 10, 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        list->jumpTo(c.offset);
        EXPECT_EQ(list->stickingHeader(), c.sticking);
        // An ASSERT, because the lines below dereference the placement.
        ASSERT_TRUE(list->placementOf(*c.sticking));
        EXPECT_EQ(list->placementOf(*c.sticking)->top, c.top);
        EXPECT_EQ(list->builtRow(*c.sticking)->y(), int(c.top));
    }
    // The header that stuck before the last move is far from view now: it goes with that
    // move, not with whatever lays the list out next (a page appended).
    EXPECT_FALSE(list->isBuilt(5));
    EXPECT_FALSE(list->isBuilt(0));
    list->jumpTo(420);
    // The last input is the one for this jump, in viewport coordinates: header 0's own place is 60
    // - 420 = -360 and header 5 is at 72.
    EXPECT_EQ(asked.back().pinnedBottom, 60);
    EXPECT_EQ(asked.back().top, 60 - 420);
    EXPECT_EQ(asked.back().nextTop, 492 - 420);

    // A rule may hide the sticking header.
    list->setSectionHeaders([](int index) { return index % 5 == 0; },
                            [](const StickyInput&) {
                                return StickyPlacement{60, true};
                            });
    list->jumpTo(100);
    // The header is hidden but still built, so builtRow() returns its widget.
    EXPECT_FALSE(list->builtRow(0)->isVisible());
}

TEST_F(VirtualListTest, ScrollingToARowAlignsItAndCompletesWhenThere) {
    fill(20, 100);
    struct Case {
        int index;
        double alignment;
        double offset;
    };
    // The target is the row's top less the alignment times the 300 px the row leaves free, held
    // between 0 and 1600. Row 0 at 1.0 asks for 0 - 300 and gets 0.
    const std::vector<Case> cases = {
        {2, 0.5, 50},                      // centred: 200 - (400 - 100) / 2
        {10, 0.5, 850},  {18, 1.0, 1500},  // bottom edge: 1800 - 300
        {19, 0.0, 1600},                   // clamped to the end
        {0, 1.0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        // Each case starts from 800, which is no case's target, so there is a real distance to
        // scroll.
        list->jumpTo(800);
        auto done = probe::observe(list->scrollToIndex(c.index, c.alignment, 250));
        testenv::clock().advance(100);
        // After 100 of the 250 ms the scroll must still be running; only a target equal to the
        // start would be let off.
        EXPECT_FALSE(done->done && c.offset != 800);
        // The last frame lands on the target.
        testenv::clock().advance(150 + toolkit::Tween::kFrameMs);
        EXPECT_TRUE(done->succeeded());
        EXPECT_EQ(list->offset(), c.offset);
    }
}

TEST_F(VirtualListTest, AJumpOvertakesARunningScrollWhichThenCompletes) {
    fill(20, 100);
    auto done = probe::observe(list->animateTo(1000, 250));
    testenv::clock().advance(50);
    list->jumpTo(300);
    // Runs the posted work, so that a completion delivered that way has arrived before the check.
    toolkit::drainPosted();
    EXPECT_TRUE(done->succeeded());
    // Goes well past the 250 ms the scroll was given: if it were still running, it would pull the
    // offset away from 300 towards 1000.
    testenv::clock().advance(300);
    EXPECT_EQ(list->offset(), 300);
}

TEST_F(VirtualListTest, EveryOffsetChangeIsReportedOnceAndOnlyUserMovesAsTheUsers) {
    fill(20, 100);
    std::vector<double> offsets;
    int user = 0;
    QObject::connect(list, &VirtualList::scrolled, [&](double o) { offsets.push_back(o); });
    QObject::connect(list, &VirtualList::userScrolled, [&] { ++user; });
    list->jumpTo(300);
    list->jumpTo(300);
    list->jumpTo(-50);
    // The second jump to 300 changes nothing and -50 is clamped to 0, so three jumps give two
    // reports.
    EXPECT_EQ(offsets, (std::vector<double>{300, 0}));
    EXPECT_EQ(user, 0);
    QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), {}, QPoint(0, -120), Qt::NoButton, {},
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(list, &wheel);
    EXPECT_EQ(list->offset(), 100);
    EXPECT_EQ(user, 1);
}

TEST_F(VirtualListTest, ADragOverARowScrollsWithoutClickingItAndATapStillClicks) {
    fill(20, 100);
    QWidget* row = list->builtRow(1);
    // The drag distance is a Qt setting, so it is read rather than assumed.
    const int slop = QApplication::startDragDistance();
    // Row 1 covers 100 to 200 at offset 0, so a press at 150 is in its middle.
    sendToRow(row, QEvent::MouseButtonPress, {50, 150});
    sendToRow(row, QEvent::MouseButtonRelease, {50, 150});
    EXPECT_EQ(taps[1], 1);

    sendToRow(row, QEvent::MouseButtonPress, {50, 150});
    sendToRow(row, QEvent::MouseMove, {50, 150 - slop});
    EXPECT_EQ(list->offset(), 0);  // the drag distance only makes it a drag
    // Only the 100 px beyond the drag distance count. The pointer may have left the row by now,
    // but the row that was pressed still gets the events.
    sendToRow(row, QEvent::MouseMove, {50, 150 - slop - 100});
    EXPECT_EQ(list->offset(), 100);
    sendToRow(row, QEvent::MouseButtonRelease, {50, 150 - slop - 100});
    // The release that ends a drag adds no tap, so the count stays at the one from before.
    EXPECT_EQ(taps[1], 1);
}

TEST_F(VirtualListTest, ADragPastTheTopBouncesBackOnlyWhenTheListBounces) {
    fill(20, 100);
    const int slop = QApplication::startDragDistance();
    for (bool bouncing : {false, true}) {
        SCOPED_TRACE(bouncing);
        list->setBouncing(bouncing);
        list->jumpTo(0);
        QWidget* row = list->builtRow(0);
        sendToRow(row, QEvent::MouseButtonPress, {50, 10});
        sendToRow(row, QEvent::MouseMove, {50, 10 + slop});
        sendToRow(row, QEvent::MouseMove, {50, 10 + slop + 40});
        // The pull goes 40 px past the start distance. A bouncing list follows by half of it, to
        // -20, and the other stays at its limit.
        EXPECT_EQ(list->offset(), bouncing ? -20 : 0);
        sendToRow(row, QEvent::MouseButtonRelease, {50, 10 + slop + 40});
        // Gives the way back its 250 ms and one frame more, so the last step has run.
        testenv::clock().advance(250 + toolkit::Tween::kFrameMs);
        EXPECT_EQ(list->offset(), 0);
    }
    // Covers both rounds. If no tap was counted, the lookup adds an entry of 0, which is what is
    // expected.
    EXPECT_EQ(taps[0], 0);
}

}  // namespace
