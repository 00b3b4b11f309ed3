/*
 * Sends presses, moves and releases to a widget and records which of tap, double tap and drag the
 * recognizer reports. With a double-tap handler set, a tap has to wait one double-click interval
 * after its release, since a second tap may follow; without one it fires at the release. Time
 * comes from the test clock, so waits are exact to the millisecond and leftover timers can be
 * counted.
 */
#include "toolkit/ui/tap_recognizer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/test_env.h"
#include "tests/toolkit/ui/ui_test_support.h"

using toolkit::TapRecognizer;

namespace {

struct TapTest : ::testing::Test {
    std::unique_ptr<QWidget> window = uitest::makeWindow(QSize(300, 200));
    // A child of the window, so it is destroyed with it; the window must be declared first.
    TapRecognizer* taps = new TapRecognizer(window.get());
    std::vector<std::string> heard;
    const int interval = QApplication::doubleClickInterval();
    const QPoint at{100, 100};

    // Setting the double-tap handler is what makes single taps wait, so tests that use this must
    // advance the clock to hear "tap".
    void listenForAll() {
        taps->onTap([this](QPoint) { heard.push_back("tap"); });
        taps->onDoubleTap([this](QPoint) { heard.push_back("double"); });
        taps->onDragStart([this](QPoint, QPoint) { heard.push_back("drag"); });
    }

    void click(QPoint p) {
        uitest::press(window.get(), p);
        uitest::release(window.get(), p);
    }
};

TEST_F(TapTest, ASingleTapFiresOneDoubleClickIntervalAfterTheRelease) {
    listenForAll();
    uitest::press(window.get(), at);
    testenv::clock().advance(120);  // a slow press does not count towards the wait
    uitest::release(window.get(), at);
    // One millisecond short of the interval, counted from the release. Were it counted from the
    // press, the tap would have fired 120 ms earlier.
    testenv::clock().advance(interval - 1);
    EXPECT_TRUE(heard.empty());
    testenv::clock().advance(1);
    EXPECT_EQ(heard, std::vector<std::string>{"tap"});
}

TEST_F(TapTest, WithoutADoubleTapHandlerATapFiresAtTheRelease) {
    taps->onTap([this](QPoint p) { heard.push_back(p == at ? "tap here" : "tap elsewhere"); });
    click(at);
    EXPECT_EQ(heard, std::vector<std::string>{"tap here"});
    // With no double tap to wait for, no timer may have been started.
    EXPECT_EQ(testenv::clock().pendingTimers(), 0u);
}

TEST_F(TapTest, ADoubleTapFiresOnceAndNoSingleTap) {
    listenForAll();
    click(at);
    testenv::clock().advance(interval / 2);
    // Qt reports the second press as a double click; either way it is the second tap.
    uitest::doubleClickPress(window.get(), at);
    uitest::release(window.get(), at);
    // Long enough for a single tap still pending from the first click to show up in the record.
    testenv::clock().advance(interval * 3);
    EXPECT_EQ(heard, std::vector<std::string>{"double"});
}

TEST_F(TapTest, TwoTapsFurtherApartThanTheIntervalAreTwoTaps) {
    listenForAll();
    click(at);
    // The first tap's wait ends exactly here, so the next click begins a new tap instead of
    // completing a double one.
    testenv::clock().advance(interval);
    click(at);
    testenv::clock().advance(interval);
    EXPECT_EQ(heard, (std::vector<std::string>{"tap", "tap"}));
}

TEST_F(TapTest, APressMovedByTheDragDistanceIsOneDragAndNoTap) {
    listenForAll();
    const int distance = QApplication::startDragDistance();
    uitest::press(window.get(), at);
    // One pixel short of the drag distance is still a possible tap; reaching the distance starts
    // the drag. Later moves must not report it again, and the release must not add a tap.
    uitest::move(window.get(), at + QPoint(distance - 1, 0));
    EXPECT_TRUE(heard.empty());
    uitest::move(window.get(), at + QPoint(distance, 0));
    uitest::move(window.get(), at + QPoint(distance * 3, 5));
    uitest::release(window.get(), at + QPoint(distance * 3, 5));
    testenv::clock().advance(interval * 2);
    EXPECT_EQ(heard, std::vector<std::string>{"drag"});
}

TEST_F(TapTest, TheDragReportsWhereThePressWas) {
    QPoint local;
    QPoint global;
    taps->onDragStart([&](QPoint l, QPoint g) {
        local = l;
        global = g;
    });
    uitest::press(window.get(), at);
    // Reported are the coordinates of the press, not of the pointer now 40 px below it. The
    // system's drag distance must be at most 40 for this to count as a drag.
    uitest::move(window.get(), at + QPoint(0, 40));
    EXPECT_EQ(local, at);
    EXPECT_EQ(global, window->mapToGlobal(at));
}

TEST_F(TapTest, OtherButtonsAreNotTaps) {
    listenForAll();
    uitest::press(window.get(), at, Qt::RightButton);
    uitest::release(window.get(), at, Qt::RightButton);
    testenv::clock().advance(interval);
    EXPECT_TRUE(heard.empty());
}

TEST_F(TapTest, ARecognizerGoneWithItsWidgetLeavesNoTimer) {
    listenForAll();
    // Leaves a tap waiting for its interval, so there is a timer to clean up when the window goes.
    click(at);
    window.reset();
    EXPECT_EQ(testenv::clock().pendingTimers(), 0u);
}

}  // namespace
