/*
 * Checks how widgets laid over a window are placed, stacked, clicked and taken away. The fixture
 * builds a 400 by 300 window holding a panel and an anchor; tests insert content through the
 * window's host, then move, hide or delete widgets and read back geometry, pixels or recorded
 * presses. A placement function turns the window's size and the anchor's rectangle into the
 * content's rectangle. Removal from the screen is checked at once, deletion of the content only
 * after the test clock has been advanced by 0 ms.
 */
#include "toolkit/ui/overlay_host.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>
#include <memory>

#include "tests/support/test_env.h"
#include "tests/toolkit/ui/ui_test_support.h"

using toolkit::OverlayEntry;
using toolkit::OverlayHost;

namespace {

struct OverlayTest : ::testing::Test {
    // Declared first because members are initialised in this order and the panel needs it as
    // parent. It deletes the panel and the anchor with itself, so the raw pointers own nothing.
    std::unique_ptr<QWidget> window = uitest::makeWindow(QSize(400, 300));
    // A panel that clips its children, with the anchor inside it.
    QWidget* panel = new QWidget(window.get());
    QWidget* anchor = new QWidget(panel);

    OverlayTest() {
        panel->setGeometry(50, 50, 100, 100);
        anchor->setGeometry(10, 10, 40, 20);
        panel->show();
        anchor->show();
    }

    // 120 x 40 just under the anchor, left-aligned with it.
    OverlayEntry hangBelowAnchor(QWidget* content) {
        // The anchor's rectangle arrives in window coordinates: (10, 10) in a panel at (50, 50)
        // gives left 60 and top 60. QRect::bottom() is top + height - 1, here 79, so the added 1
        // puts the entry at y = 80, touching the anchor without overlap.
        return OverlayHost::of(anchor).insert(
            content, [](const QSize&, const QRect& a) { return QRect(a.left(), a.bottom() + 1, 120, 40); },
            {.anchor = anchor});
    }
};

TEST_F(OverlayTest, OneHostPerWindowFoundFromAnyWidgetInIt) {
    EXPECT_EQ(&OverlayHost::of(anchor), &OverlayHost::of(window.get()));
    EXPECT_EQ(OverlayHost::of(panel).window(), window.get());
}

TEST_F(OverlayTest, AnAnchoredEntryFollowsItsAnchorThroughMovesAndResizes) {
    auto entry = hangBelowAnchor(uitest::colouredBox(Qt::red));
    ASSERT_TRUE(entry.isOnScreen());
    EXPECT_EQ(entry.content()->geometry(), QRect(60, 80, 120, 40));

    anchor->move(20, 30);  // the anchor itself
    EXPECT_EQ(entry.content()->geometry(), QRect(70, 100, 120, 40));
    anchor->resize(40, 50);
    EXPECT_EQ(entry.content()->geometry(), QRect(70, 130, 120, 40));
    // The anchor itself gets no move here, so the host has to notice its parent's. The anchor is
    // now at (20, 30) in the window with height 50, which gives y = 80.
    panel->move(0, 0);  // its parent, which moves it in the window
    EXPECT_EQ(entry.content()->geometry(), QRect(20, 80, 120, 40));
}

TEST_F(OverlayTest, PlacementRunsAgainWhenTheWindowResizes) {
    auto entry =
        OverlayHost::of(window.get()).insert(uitest::colouredBox(Qt::red), [](const QSize& w, const QRect&) {
            // Without an anchor the window size alone decides: 400 - 50 = 350 and 300 - 20 = 280.
            return QRect(w.width() - 50, w.height() - 20, 50, 20);
        });
    EXPECT_EQ(entry.content()->geometry(), QRect(350, 280, 50, 20));
    window->resize(600, 500);
    EXPECT_EQ(entry.content()->geometry(), QRect(550, 480, 50, 20));
}

TEST_F(OverlayTest, AnEntryPaintsOutsideItsAnchorsParent) {
    hangBelowAnchor(uitest::colouredBox(Qt::red));
    // The entry covers x 60 to 179 and y 80 to 119, while the panel ends at x = 149. The pixel at
    // x = 170 is therefore outside the panel and the one at x = 100 inside it.
    const QImage shot = window->grab().toImage();
    // Below the panel's bottom edge (y = 150), where the panel would clip a child.
    EXPECT_EQ(shot.pixelColor(170, 115), QColor(Qt::red));
    EXPECT_EQ(shot.pixelColor(100, 118), QColor(Qt::red));
}

TEST_F(OverlayTest, AHiddenAnchorTakesItsEntriesAway) {
    auto entry = hangBelowAnchor(uitest::colouredBox(Qt::red));
    // A QPointer turns null when its widget is destroyed, which tells deletion apart from merely
    // leaving the screen.
    QPointer<QWidget> content = entry.content();
    auto unanchored =
        OverlayHost::of(window.get()).insert(uitest::colouredBox(Qt::blue), toolkit::placements::fill);
    // Hiding the parent hides the anchor with it; the entry that has no anchor must stay.
    panel->hide();
    EXPECT_FALSE(entry.isOnScreen());
    EXPECT_TRUE(unanchored.isOnScreen());
    testenv::clock().advance(0);
    EXPECT_TRUE(content.isNull());
}

TEST_F(OverlayTest, ADestroyedAnchorTakesItsEntriesAway) {
    auto entry = hangBelowAnchor(uitest::colouredBox(Qt::red));
    // Deleting a child takes it out of its parent's list, so the window does not delete it again
    // at the end.
    delete anchor;
    EXPECT_FALSE(entry.isOnScreen());
    EXPECT_TRUE(OverlayHost::of(window.get()).entries().empty());
}

TEST_F(OverlayTest, AnAnchorHiddenAlreadyGivesAnEntryThatIsNotOnScreen) {
    anchor->hide();
    auto entry = hangBelowAnchor(uitest::colouredBox(Qt::red));
    EXPECT_FALSE(entry.isOnScreen());
    testenv::clock().advance(0);
}

TEST_F(OverlayTest, NewestEntriesStayOnTopAlsoOfWidgetsAddedLater) {
    auto& host = OverlayHost::of(window.get());
    auto first = host.insert(uitest::colouredBox(Qt::red), toolkit::placements::fill);
    auto second = host.insert(uitest::colouredBox(Qt::blue),
                              [](const QSize&, const QRect&) { return QRect(0, 0, 100, 100); });
    auto* late = uitest::colouredBox(Qt::green);
    // Qt stacks a newly parented widget above its siblings, so the entries have to be brought back
    // on top. Otherwise green, which covers the whole window, would show at both sampled points.
    late->setParent(window.get());
    late->setGeometry(0, 0, 400, 300);
    late->show();
    const QImage shot = window->grab().toImage();
    EXPECT_EQ(shot.pixelColor(50, 50), QColor(Qt::blue));
    EXPECT_EQ(shot.pixelColor(200, 200), QColor(Qt::red));
}

TEST_F(OverlayTest, RemovingTwiceOrThroughACopyIsHarmless) {
    auto entry = hangBelowAnchor(uitest::colouredBox(Qt::red));
    // Copies refer to the same entry, so removal through one shows in the other.
    OverlayEntry copy = entry;
    entry.remove();
    EXPECT_FALSE(copy.isOnScreen());
    copy.remove();
    EXPECT_EQ(copy.content(), nullptr);
    // A default-made entry refers to nothing, and its calls must have no effect.
    OverlayEntry none;
    none.remove();
    none.relayout();
    EXPECT_FALSE(none.isOnScreen());
    testenv::clock().advance(0);
}

TEST_F(OverlayTest, RelayoutPlacesTheEntryAgainAfterItsContentChanged) {
    auto* content = uitest::colouredBox(Qt::red);
    content->setFixedSize(30, 30);
    auto entry = OverlayHost::of(window.get()).insert(content, toolkit::placements::centered(content));
    // (400 - 30) / 2 = 185 and (300 - 30) / 2 = 135; with the new size below it is 150 and 125.
    EXPECT_EQ(content->geometry(), QRect(185, 135, 30, 30));
    content->setFixedSize(100, 50);
    entry.relayout();
    EXPECT_EQ(content->geometry(), QRect(150, 125, 100, 50));
}

// Where a click lands: on a clickable entry it stays there; on a pass-through entry,
// or where there is no entry, it reaches the widget beneath.
struct ClickCase {
    const char* where;
    QPoint at;
    const char* receiver;
};

// WithParamInterface adds GetParam() to the existing fixture; TestWithParam would bring in a
// second Test base.
class OverlayClicks : public OverlayTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(OverlayClicks, AClickReachesTheRightWidget) {
    auto* beneath = new uitest::PressRecorder("beneath", window.get());
    // Covers the whole window, so a click that no entry takes still has a recorder to land on.
    beneath->setGeometry(window->rect());
    beneath->show();
    auto& host = OverlayHost::of(window.get());
    host.insert(new uitest::PressRecorder("clickable"),
                [](const QSize&, const QRect&) { return QRect(0, 0, 100, 100); });
    auto* toast = new uitest::PressRecorder("toast");
    auto* inner = new uitest::PressRecorder("toast button", toast);
    // In the window this is x 210 to 229 and y 10 to 29, so the click at (215, 15) hits the child:
    // pass-through has to hold for children as well.
    inner->setGeometry(10, 10, 20, 20);
    host.insert(toast, [](const QSize&, const QRect&) { return QRect(200, 0, 100, 100); },
                {.passThrough = true});

    // The recorders share one list, so presses from an earlier test could otherwise be counted
    // here.
    uitest::PressRecorder::presses().clear();
    uitest::clickAt(window.get(), GetParam().at);
    ASSERT_EQ(uitest::PressRecorder::presses().size(), 1u) << GetParam().where;
    EXPECT_EQ(uitest::PressRecorder::presses()[0], GetParam().receiver) << GetParam().where;
}

INSTANTIATE_TEST_SUITE_P(Points, OverlayClicks,
                         ::testing::Values(ClickCase{"on the clickable entry", {50, 50}, "clickable"},
                                           ClickCase{"on the pass-through entry", {250, 50}, "beneath"},
                                           ClickCase{
                                               "on a child of the pass-through entry", {215, 15}, "beneath"},
                                           ClickCase{"where there is no entry", {350, 250}, "beneath"}));

}  // namespace
