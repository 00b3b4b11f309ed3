#include "toolkit/ui/modal_layer.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLabel>
#include <QTest>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/probe.h"
#include "tests/support/test_env.h"
#include "tests/toolkit/ui/ui_test_support.h"

using toolkit::ModalLayer;
using toolkit::ModalOptions;
using toolkit::ModalRoute;
using toolkit::RouteInfo;
using toolkit::showModal;

namespace {

// The video beneath: it records the keys it gets.
class KeyRecorder : public QWidget {
public:
    using QWidget::QWidget;
    std::vector<int> keys;

protected:
    // Does not call the base class, so the key counts as handled and stays here.
    void keyPressEvent(QKeyEvent* e) override { keys.push_back(e->key()); }
};

class RecordingObserver : public toolkit::RouteObserver {
public:
    std::vector<std::string> heard;
    void didPush(const RouteInfo& route, const std::optional<RouteInfo>& previous) override {
        // A dash stands for no route beneath, as with the root; a question mark stands for a route
        // without a name.
        heard.push_back("push " + route.name.value_or("?") + " over " +
                        (previous ? previous->name.value_or("?") : "-"));
    }
    void didPop(const RouteInfo& route, const std::optional<RouteInfo>& previous) override {
        heard.push_back("pop " + route.name.value_or("?") + " back to " + previous->name.value_or("?"));
    }
};

struct ModalTest : ::testing::Test {
    std::unique_ptr<QWidget> window = uitest::makeWindow(QSize(400, 300));
    KeyRecorder* video = new KeyRecorder(window.get());

    ModalTest() {
        video->setGeometry(window->rect());
        video->setFocusPolicy(Qt::StrongFocus);
        video->show();
        // The focus starts here, so the tests can tell whether closing a route gives it back.
        video->setFocus();
    }

    // A 100 x 80 dialog with a label inside, centred in the window.
    static QWidget* dialog() {
        // Made without a parent, since the route takes it over. The fixed size lets the tests work
        // out where it lands.
        auto* box = new QWidget;
        box->setFixedSize(100, 80);
        new QLabel("确定", box);
        return box;
    }

    // Sent to the window and not to a widget, so Qt's own focus rules decide who gets the key.
    void typeKey(Qt::Key key) { QTest::keyClick(window->windowHandle(), key); }
};

TEST_F(ModalTest, CompletesWithTheValueItWasClosedWith) {
    auto* content = dialog();
    auto result = probe::observe(showModal<int>(window.get(), content, {.name = "confirm"}));
    ASSERT_FALSE(result->done);
    // The lookup starts from a widget deep inside the dialog and climbs to the route that holds
    // it.
    auto* route = ModalRoute::of(content->findChild<QLabel*>());
    ASSERT_NE(route, nullptr);
    EXPECT_EQ(route->geometry(), window->rect());
    // Centred in 400 x 300: (400 - 100) / 2 = 150 and (300 - 80) / 2 = 110.
    EXPECT_EQ(content->geometry(), QRect(150, 110, 100, 80));
    route->close(42);
    route->close(7);  // once closed, it stays closed with the first value
    testenv::clock().advance(0);
    ASSERT_TRUE(result->succeeded());
    // The outer value says that the wait has ended; the optional inside it is what the route was
    // closed with, and may be empty.
    EXPECT_EQ(*result->value, std::optional<int>(42));
    EXPECT_EQ(ModalLayer::of(window.get()).top(), nullptr);
}

TEST_F(ModalTest, AValueOfAnotherTypeOrAPlainCloseGivesNone) {
    auto* a = dialog();
    auto typed = probe::observe(showModal<int>(window.get(), a));
    // The caller waits for an int, so a string has to end the wait with no value and not with an
    // error.
    ModalRoute::of(a)->close(std::string("not a number"));
    auto* b = dialog();
    auto plain = probe::observe(showModal<std::string>(window.get(), b));
    ModalRoute::of(b)->close();
    testenv::clock().advance(0);
    EXPECT_EQ(*typed->value, std::nullopt);
    EXPECT_EQ(*plain->value, std::nullopt);
}

// Whether the barrier may close the route, where the click lands in the window, and whether the
// route is closed by it.
struct BarrierCase {
    bool closeOnBarrierClick;
    QPoint at;
    bool closes;
};

class BarrierClicks : public ModalTest, public ::testing::WithParamInterface<BarrierCase> {};

TEST_P(BarrierClicks, TheBarrierClosesTheRouteOnlyWhenAsked) {
    auto result = probe::observe(
        showModal<int>(window.get(), dialog(), {.closeOnBarrierClick = GetParam().closeOnBarrierClick}));
    uitest::clickAt(window.get(), GetParam().at);
    testenv::clock().advance(0);
    EXPECT_EQ(result->done, GetParam().closes);
    if (result->done) {
        EXPECT_EQ(*result->value, std::nullopt);
    } else {
        // A route that survived the click is closed by hand, so that no wait is left open when the
        // window goes.
        ModalLayer::of(window.get()).top()->close();
        testenv::clock().advance(0);
    }
    // Nothing went through to the window beneath.
    EXPECT_TRUE(video->keys.empty());
}

// The dialog covers x from 150 to 249 and y from 110 to 189, so (20, 20) is on the barrier while
// the other two points are inside the dialog.
INSTANTIATE_TEST_SUITE_P(Points, BarrierClicks,
                         ::testing::Values(BarrierCase{true, {20, 20}, true},      // on the barrier
                                           BarrierCase{false, {20, 20}, false},    // on it, not asked
                                           BarrierCase{true, {200, 150}, false},   // on the dialog
                                           BarrierCase{true, {160, 120}, false}))  // on the dialog's label
;

TEST_F(ModalTest, TheWindowBeneathGetsNoKeyWhileARouteIsOpenAndKeysAfter) {
    // Shows that the recorder does get keys before a route opens; otherwise its silence afterwards
    // would prove nothing.
    typeKey(Qt::Key_Space);
    auto result = probe::observe(showModal<int>(window.get(), dialog()));
    typeKey(Qt::Key_Space);
    typeKey(Qt::Key_Left);
    EXPECT_EQ(video->keys, std::vector<int>{Qt::Key_Space});
    ModalLayer::of(window.get()).top()->close(1);
    testenv::clock().advance(0);
    // hasFocus is true only in an active window, which a test run may not have; the window's own
    // focus widget is right in both cases.
    EXPECT_TRUE(video->hasFocus() || window->focusWidget() == video);
    typeKey(Qt::Key_Right);
    EXPECT_EQ(video->keys, (std::vector<int>{Qt::Key_Space, Qt::Key_Right}));
}

TEST_F(ModalTest, StackedRoutesGiveTheFocusBackDownTheStack) {
    auto first = probe::observe(showModal<int>(window.get(), dialog(), {.name = "first"}));
    auto second = probe::observe(showModal<int>(window.get(), dialog(), {.name = "second"}));
    // A copy of the list, bottom route first, so the second index still holds after the first
    // route has closed.
    auto routes = ModalLayer::of(window.get()).routes();
    ASSERT_EQ(routes.size(), 2u);
    // The lower one closes first: the upper one now gives the focus to the video.
    routes[0]->close();
    routes[1]->close();
    testenv::clock().advance(0);
    EXPECT_EQ(window->focusWidget(), video);
    // Closing out of order must still end both waits.
    EXPECT_TRUE(first->done);
    EXPECT_TRUE(second->done);
}

TEST_F(ModalTest, TheObserverHearsTheRootThenEachPushAndPopByName) {
    RecordingObserver observer;
    auto& layer = ModalLayer::of(window.get());
    // The layer is given a pointer to a local object, so the observer is removed again before it
    // goes out of scope.
    layer.addObserver(&observer);
    auto a = probe::observe(showModal<int>(window.get(), dialog(), {.name = "image_preview"}));
    auto b = probe::observe(showModal<int>(window.get(), dialog(), {.name = "delete_confirm"}));
    layer.top()->close();
    // Finds image_preview on top already: a closed route leaves the stack at once, before the
    // clock delivers its result.
    layer.top()->close();
    testenv::clock().advance(0);
    layer.removeObserver(&observer);
    EXPECT_EQ(observer.heard, (std::vector<std::string>{
                                  "push / over -",
                                  "push image_preview over /",
                                  "push delete_confirm over image_preview",
                                  "pop delete_confirm back to image_preview",
                                  "pop image_preview back to /",
                              }));
}

TEST_F(ModalTest, ALateObserverHearsTheRoutesAlreadyOpen) {
    auto a = probe::observe(showModal<int>(window.get(), dialog(), {.name = "mask"}));
    RecordingObserver observer;
    auto& layer = ModalLayer::of(window.get());
    layer.addObserver(&observer);
    // Removed before the route closes, so the list holds only what was replayed on joining, from
    // the root upwards.
    layer.removeObserver(&observer);
    EXPECT_EQ(observer.heard, (std::vector<std::string>{"push / over -", "push mask over /"}));
    layer.top()->close();
    testenv::clock().advance(0);
}

TEST_F(ModalTest, AWindowDestroyedWithARouteOpenEndsTheWaitWithNone) {
    // The pointer turns null when the dialog is deleted, which shows that the dialog went with the
    // window.
    QPointer<QWidget> content = dialog();
    auto result = probe::observe(showModal<int>(window.get(), content, {.name = "confirm"}));
    window.reset();
    EXPECT_TRUE(content.isNull());
    // The wait outlives the window, so its end can still be delivered here.
    testenv::clock().advance(0);
    ASSERT_TRUE(result->succeeded());
    EXPECT_EQ(*result->value, std::nullopt);
}

}  // namespace
