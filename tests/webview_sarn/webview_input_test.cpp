/*
 * Checks how Qt input on the texture view becomes calls to the engine. The first test takes the
 * mapping functions alone; the others send synthetic Qt events to a shown view and read the calls
 * that the simulated engine recorded on the view's channel. Reading the record also empties it, so
 * a test usually reads once to drop the calls of the start, acts, and reads again. The cursor test
 * goes the other way, from an engine event to the widget.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QWheelEvent>
#include <memory>

#include "plugins/webview_sim/windows_engine_sim.h"
#include "tests/support/test_env.h"
#include "tests/support/wait_for.h"
#include "toolkit/time/fake_clock.h"
#include "webview_sarn/pointer_mapping.h"
#include "webview_sarn/webview.h"

using toolkit::Json;
using webview_sarn::PointerButton;

namespace {

TEST(SarnPointerMapping, ButtonsScrollAndPan) {
    // Only a single held button has a mapping: left and right together give none, as does a button
    // without a counterpart.
    const std::vector<std::pair<Qt::MouseButtons, PointerButton>> buttons = {
        {Qt::LeftButton, PointerButton::primary},    {Qt::RightButton, PointerButton::secondary},
        {Qt::MiddleButton, PointerButton::tertiary}, {Qt::LeftButton | Qt::RightButton, PointerButton::none},
        {Qt::BackButton, PointerButton::none},       {Qt::NoButton, PointerButton::none},
    };
    for (const auto& [held, expected] : buttons)
        EXPECT_EQ(webview_sarn::pointerButtonFor(held), expected) << held;

    EXPECT_EQ(webview_sarn::engineScrollDelta({10, 20}), QPointF(-10, -20));
    // The horizontal part changes its sign and the vertical part keeps it: (3, 4) becomes (-3, 4).
    // A part much smaller than the other is dropped: (10, 1) becomes (-10, 0), but (5, 1) keeps
    // both as (-5, 1). The rows fix a ratio of 10 as dropped and 5 as kept, not the limit between
    // them.
    const std::vector<std::pair<QPointF, QPointF>> pans = {
        {{10, 1}, {-10, 0}}, {{1, 10}, {0, 10}}, {{3, 4}, {-3, 4}}, {{-10, -1}, {10, 0}}, {{5, 1}, {-5, 1}}};
    for (const auto& [pan, sent] : pans)
        EXPECT_EQ(webview_sarn::enginePanDelta(pan), sent) << pan.x() << "," << pan.y();
}

// A started engine view shown in a texture view, with the calls of the start and the
// first surface report cleared.
class SarnTextureView : public ::testing::Test {
protected:
    // The engine view runs before the widget is made, and the size is set before the widget is
    // shown. The calls made up to here stay in the record, so a test that compares calls has to
    // drop them first.
    void SetUp() override {
        testenv::waitFor(controller.initialize());
        view = std::make_unique<webview_sarn::Webview>(&controller);
        view->resize(300, 200);
        view->show();
        testenv::clock().flush();
    }
    // The widget holds a pointer to the controller, so it goes first.
    void TearDown() override {
        view.reset();
        testenv::waitFor(controller.dispose());
    }

    // Flushes before reading, because the view's commands are only recorded once queued work has
    // run. The clearing covers every channel, not just the view's, so two reads never return the
    // same call.
    std::vector<webview_sim::WindowsEngineSim::Call> sent() {
        testenv::clock().flush();
        std::vector<webview_sim::WindowsEngineSim::Call> out;
        for (const auto& c : sim.calls())
            if (c.channel == sim.viewChannel(controller.textureId())) out.push_back(c);
        sim.clearCalls();
        return out;
    }
    // `held` is the state after the event, as Qt reports it: a press includes its own button, a
    // release no longer does.
    void mouse(QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held,
               const QPointingDevice* device = QPointingDevice::primaryPointingDevice()) {
        QMouseEvent event(type, at, view->mapToGlobal(at), button, held, Qt::NoModifier, device);
        QApplication::sendEvent(view.get(), &event);
    }
    // The position is fixed, since the scroll calls checked here carry only the delta.
    void wheel(QPoint pixelDelta, QPoint angleDelta, Qt::ScrollPhase phase) {
        QWheelEvent event(QPointF(5, 5), view->mapToGlobal(QPointF(5, 5)), pixelDelta, angleDelta,
                          Qt::NoButton, Qt::NoModifier, phase, false);
        QApplication::sendEvent(view.get(), &event);
    }

    webview_sim::WindowsEngineSim sim{"sarn.webview.win"};
    webview_sarn::WebviewController controller;
    std::unique_ptr<webview_sarn::Webview> view;
};

TEST_F(SarnTextureView, ReportsItsSurfaceOnShowAndResize) {
    // Starts over with a new widget on the same controller, because the set-up has already used up
    // the first report.
    view.reset();
    sim.clearCalls();
    view = std::make_unique<webview_sarn::Webview>(&controller);
    view->resize(300, 200);
    view->show();
    auto calls = sent();
    // Sizing before showing gives one report with the final size, not one for each step.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].method, "setSize");
    EXPECT_EQ(calls[0].arguments, (Json::array({300.0, 200.0, view->devicePixelRatioF()})));

    view->resize(320, 240);
    calls = sent();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].arguments, (Json::array({320.0, 240.0, view->devicePixelRatioF()})));
}

TEST_F(SarnTextureView, MouseButtonsAreSentAndReleasedAsRemembered) {
    sent();
    mouse(QEvent::MouseButtonPress, {10, 20}, Qt::RightButton, Qt::RightButton);
    mouse(QEvent::MouseButtonRelease, {10, 20}, Qt::RightButton, Qt::NoButton);
    // Two buttons held at the press: the engine gets none, and the release says so too.
    mouse(QEvent::MouseButtonPress, {10, 20}, Qt::LeftButton, Qt::LeftButton | Qt::RightButton);
    // The right button is still held here, so a release worked out from the held buttons would
    // report button 2. The expected 0 shows that the view repeats what it sent at the press.
    mouse(QEvent::MouseButtonRelease, {10, 20}, Qt::LeftButton, Qt::RightButton);
    // A release without a press sends nothing.
    mouse(QEvent::MouseButtonRelease, {10, 20}, Qt::LeftButton, Qt::NoButton);

    const auto calls = sent();
    // Five events but four calls: the last release had no press to answer.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].arguments, (Json{{"button", 2}, {"isDown", true}}));
    EXPECT_EQ(calls[1].arguments, (Json{{"button", 2}, {"isDown", false}}));
    EXPECT_EQ(calls[2].arguments, (Json{{"button", 0}, {"isDown", true}}));
    EXPECT_EQ(calls[3].arguments, (Json{{"button", 0}, {"isDown", false}}));
    for (const auto& c : calls) EXPECT_EQ(c.method, "setPointerButton");
}

TEST_F(SarnTextureView, MovesAndHoversSendTheCursorPosition) {
    sent();
    mouse(QEvent::MouseMove, {12, 34}, Qt::NoButton, Qt::NoButton);
    mouse(QEvent::MouseButtonPress, {12, 34}, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, {15, 36}, Qt::NoButton, Qt::LeftButton);
    const auto calls = sent();
    // The call in the middle is the button press. The second move shows that positions are also
    // sent while a button is held.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].method, "setCursorPos");
    EXPECT_EQ(calls[0].arguments, (Json::array({12.0, 34.0})));
    EXPECT_EQ(calls[2].method, "setCursorPos");
    EXPECT_EQ(calls[2].arguments, (Json::array({15.0, 36.0})));
    // Ends the press, so that the test leaves no button held in the view.
    mouse(QEvent::MouseButtonRelease, {15, 36}, Qt::LeftButton, Qt::NoButton);
}

TEST_F(SarnTextureView, TouchSendsPointerUpdatesAndSilencesHover) {
    // A device of the touch screen type; the events sent with it are ordinary mouse events that
    // differ only in their source.
    QPointingDevice touch("test touch", 99, QInputDevice::DeviceType::TouchScreen,
                          QPointingDevice::PointerType::Finger, QInputDevice::Capability::Position, 1, 0);
    sent();
    mouse(QEvent::MouseButtonPress, {1, 2}, Qt::LeftButton, Qt::LeftButton, &touch);
    mouse(QEvent::MouseMove, {3, 4}, Qt::NoButton, Qt::LeftButton, &touch);
    mouse(QEvent::MouseButtonRelease, {3, 4}, Qt::LeftButton, Qt::NoButton, &touch);
    // A plain mouse move after the touch: the three calls expected below leave no room for it.
    mouse(QEvent::MouseMove, {5, 6}, Qt::NoButton, Qt::NoButton);
    const auto calls = sent();
    ASSERT_EQ(calls.size(), 3u);
    std::vector<int> kinds;
    for (const auto& c : calls) {
        EXPECT_EQ(c.method, "setPointerUpdate");
        kinds.push_back(c.arguments.at(1).get<int>());
    }
    // The kinds for down, move and up, in the order of the events. The position follows the kind
    // in the arguments, x before y.
    EXPECT_EQ(kinds, (std::vector<int>{1, 5, 4}));
    EXPECT_EQ(calls[1].arguments.at(2), 3.0);
    EXPECT_EQ(calls[1].arguments.at(3), 4.0);
}

TEST_F(SarnTextureView, WheelScrollsAndTrackpadPans) {
    sent();
    // Wheel turned towards the user by (10, 20) scrolls (10, 20) down the content.
    wheel({}, {-10, -20}, Qt::NoScrollPhase);
    // Pixel deltas within a scroll phase follow the pan rule: (10, 1) is sent as (-10, 0) and (1,
    // 10) as (0, 10). The end of the phase carries no movement and sends nothing, so four events
    // give three calls.
    wheel({10, 1}, {}, Qt::ScrollUpdate);
    wheel({1, 10}, {}, Qt::ScrollUpdate);
    wheel({}, {}, Qt::ScrollEnd);
    const auto calls = sent();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].arguments, (Json::array({-10.0, -20.0})));
    EXPECT_EQ(calls[1].arguments, (Json::array({-10.0, 0.0})));
    EXPECT_EQ(calls[2].arguments, (Json::array({0.0, 10.0})));
    for (const auto& c : calls) EXPECT_EQ(c.method, "setScrollDelta");
}

TEST_F(SarnTextureView, FollowsTheEngineCursor) {
    ASSERT_TRUE(sim.sendEvent(controller.textureId(), "cursorChanged", "click"));
    testenv::clock().flush();
    EXPECT_EQ(view->cursor().shape(), Qt::PointingHandCursor);
    // The hand is set at this point, so the arrow below shows that an unknown name resets the
    // cursor and does not leave the last one standing.
    ASSERT_TRUE(sim.sendEvent(controller.textureId(), "cursorChanged", "unknownName"));
    testenv::clock().flush();
    EXPECT_EQ(view->cursor().shape(), Qt::ArrowCursor);
}

}  // namespace
