/*
 * Checks what a virtual list tells its owner while it scrolls: which section headers start or stop
 * being pinned, which rows survive, and whether a scroll came from the user. The fixture wires the
 * list up and collects the sticky reports as tuples of index, pinned state and section start. A
 * test moves the list by jump, wheel or key and then compares what was gathered. Everything runs
 * synchronously, with no event loop between an action and its check.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QWheelEvent>
#include <memory>
#include <tuple>
#include <vector>

#include "tests/toolkit/ui/ui_test_support.h"
#include "toolkit/ui/virtual_list.h"

using toolkit::VirtualList;

namespace {

// Three sections of a header row (40 px) and a body row (300 px) in a 300 x 400 list.
struct StickyReportTest : ::testing::Test {
    std::unique_ptr<QWidget> window = uitest::makeWindow(QSize(300, 400));
    // The window owns the list as its child, so the raw pointer is good for as long as the window
    // lives.
    VirtualList* list = new VirtualList(window.get());
    std::vector<std::tuple<int, bool, double>> reports;
    int builds = 0;

    StickyReportTest() {
        list->setGeometry(0, 0, 300, 400);
        list->show();
        list->setBuilder([this](int, QWidget* parent) {
            ++builds;
            return new QWidget(parent);
        });
        list->setExtent([](int index, int) { return index % 2 == 0 ? 40 : 300; });
        list->setSectionHeaders([](int index) { return index % 2 == 0; });
        // The count and the header rule are in place before the report is set, so the first
        // reports already cover headers 0, 2 and 4.
        list->setCount(6);
        list->setStickyReport(
            [this](int index, bool pinned, double start) { reports.emplace_back(index, pinned, start); });
    }

    // Hands over the reports and leaves the list empty, so each check sees only what came since
    // the last one.
    std::vector<std::tuple<int, bool, double>> take() { return std::exchange(reports, {}); }
    void wheel(int dy) {
        // Only the angle delta is filled in, as with a plain mouse wheel: 120 is one notch, and a
        // negative value moves towards the end.
        QWheelEvent event(QPointF(100, 100), QPointF(100, 100), QPoint(), QPoint(0, dy), Qt::NoButton, {},
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(list, &event);
    }
};

TEST_F(StickyReportTest, AHeaderReportsWhenItStartsAndStopsStickingWithItsSectionStart) {
    // At the start the first section's header stands at the top: it counts as pinned.
    using R = std::tuple<int, bool, double>;
    // A section is 40 + 300 = 340 px high, which puts the headers at 0, 340 and 680.
    EXPECT_EQ(take(), (std::vector<R>{{0, true, 0.0}, {2, false, 340.0}, {4, false, 680.0}}));

    list->jumpTo(100);
    EXPECT_TRUE(take().empty()) << "nothing changed for any header";

    list->jumpTo(340);
    EXPECT_EQ(take(), (std::vector<R>{{0, false, 0.0}, {2, true, 340.0}}));
    list->jumpTo(500);
    EXPECT_TRUE(take().empty()) << "staying pinned inside the section reports nothing";

    // One pixel before header 2's start is enough to hand the top back to header 0.
    list->jumpTo(339);
    EXPECT_EQ(take(), (std::vector<R>{{0, true, 0.0}, {2, false, 340.0}}));

    // A section above that grows moves the later sections' starts.
    list->setExtent([](int index, int) { return index == 1 ? 400 : index % 2 == 0 ? 40 : 300; });
    const auto moved = take();
    // Row 1 grows from 300 to 400, so header 2 starts at 40 + 400 = 440 and header 4 at 440 + 340
    // = 780. Other entries may be reported as well.
    EXPECT_NE(std::find(moved.begin(), moved.end(), R{2, false, 440.0}), moved.end());
    EXPECT_NE(std::find(moved.begin(), moved.end(), R{4, false, 780.0}), moved.end());
}

TEST_F(StickyReportTest, KeptAliveRowsAreNeverDroppedOrBuiltAgain) {
    list->setKeepAlive([](int index) { return index == 1; });
    list->jumpTo(0);
    QWidget* body = list->builtRow(1);
    ASSERT_NE(body, nullptr);
    // The end is 3 * 340 - 400 = 620. Row 1 ends at 340, which is 280 px above the viewport there.
    list->jumpTo(list->maxScrollExtent());
    EXPECT_EQ(list->builtRow(1), body);
    list->jumpTo(0);
    EXPECT_EQ(list->builtRow(1), body);
}

TEST_F(StickyReportTest, WheelsAndKeysAreTheUsersScrollButAJumpIsNot) {
    std::vector<bool> userFlags;
    QObject::connect(list, &VirtualList::scrolled,
                     [&](double) { userFlags.push_back(list->isUserScrolling()); });
    list->jumpTo(100);
    wheel(-120);
    EXPECT_EQ(list->offset(), 200);
    struct Key {
        int key;
        double offset;
    };
    // Each key starts where the last one stopped: Down adds 50 to 200, Up takes it back, PageDown
    // adds the 400 px of the viewport, End goes to 620 and Home to 0. Every step changes the
    // offset, so every one emits a signal.
    for (const Key& k : {Key{Qt::Key_Down, 250}, Key{Qt::Key_Up, 200}, Key{Qt::Key_PageDown, 600},
                         Key{Qt::Key_End, list->maxScrollExtent()}, Key{Qt::Key_Home, 0}}) {
        QKeyEvent press(QEvent::KeyPress, k.key, Qt::NoModifier);
        QApplication::sendEvent(list, &press);
        EXPECT_EQ(list->offset(), k.offset) << k.key;
    }
    // The first flag belongs to the jump, the other six to the wheel and the five keys.
    EXPECT_EQ(userFlags, (std::vector<bool>{false, true, true, true, true, true, true}));
    EXPECT_FALSE(list->isUserScrolling());
}

}  // namespace
