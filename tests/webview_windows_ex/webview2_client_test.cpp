/*
 * Drives the Windows web view controller and its Qt widget against a simulated engine, checking
 * the calls they send, the answers they give and the pixels they show. The fixture initializes the
 * controller before each test, and viewCalls then reads what was sent on that controller's own
 * channel. Calls, events and frames are held back until the fake clock is flushed, so tests flush
 * before they compare. The widget tests also deliver Qt paints before they look at the picture.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <memory>

#include "plugins/webview_sim/windows_engine_sim.h"
#include "tests/support/probe.h"
#include "tests/support/scaling_probe.h"
#include "tests/support/test_env.h"
#include "tests/support/wait_for.h"
#include "tests/webview_sarn/paint_probe.h"
#include "toolkit/core/errors.h"
#include "toolkit/texture/texture_registry.h"
#include "toolkit/time/fake_clock.h"
#include "webview_windows_ex/webview.h"
#include "webview_windows_ex/webview_controller.h"

using toolkit::Json;
using webview_sim::WindowsEngineSim;
using webview_windows_ex::WebviewController;

namespace {

// The simulator is declared before the controller, so it is built first and destroyed last, and
// the controller never outlives it. SetUp waits for initialization before a test uses the texture
// id that names the view's channel.
class WebView2Client : public ::testing::Test {
protected:
    void SetUp() override { testenv::waitFor(controller.initialize()); }

    // Keeps the calls on this view's channel but clears the whole recording, so each result covers
    // only what was sent since the previous one. Calls on other channels are dropped too and must
    // be read beforehand.
    std::vector<WindowsEngineSim::Call> viewCalls() {
        testenv::clock().flush();
        std::vector<WindowsEngineSim::Call> out;
        for (const auto& c : sim.calls())
            if (c.channel == sim.viewChannel(controller.textureId())) out.push_back(c);
        sim.clearCalls();
        return out;
    }

    WindowsEngineSim sim{WebviewController::kPluginChannel};
    WebviewController controller;
};

TEST_F(WebView2Client, SendsItsSettingsOnItsOwnChannelUntilDisposed) {
    controller.setIsZoomControlEnabled(false);
    controller.setPopupWindowPolicy(webview_windows_ex::WebviewPopupWindowPolicy::deny);
    controller.setBackgroundColor(0);
    controller.manuallySetFocus();
    controller.loadUrl("https://note.example");
    auto calls = viewCalls();
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[0].method, "setIsZoomControlEnabled");
    EXPECT_EQ(calls[0].arguments, (Json{{"isEnabled", false}}));
    // The deny policy travels as the plain number 1.
    EXPECT_EQ(calls[1].arguments, 1);
    EXPECT_EQ(calls[2].arguments, 0);
    EXPECT_EQ(calls[3].method, "manuallySetFocus");
    EXPECT_EQ(calls[4].method, "loadUrl");

    testenv::waitFor(controller.dispose());
    // A second dispose must complete as well, yet add no further call to the engine.
    testenv::waitFor(controller.dispose());
    // Counted before viewCalls, which would wipe the recording.
    EXPECT_EQ(sim.callsOf("dispose").size(), 1u);
    controller.manuallySetFocus();
    // Empty although dispose was recorded, because viewCalls filters on the view's channel; the
    // focus request made after disposal must not appear there.
    EXPECT_TRUE(viewCalls().empty());
}

TEST_F(WebView2Client, AnswersEngineCalls) {
    auto permission =
        probe::observe(sim.callApp(controller.textureId(), "permissionRequested", Json{{"kind", "camera"}}));
    // A method the controller does not know has to finish with an error instead of staying
    // pending.
    auto other = probe::observe(sim.callApp(controller.textureId(), "openWindow", Json::object()));
    testenv::clock().flush();
    ASSERT_TRUE(permission->succeeded());
    EXPECT_TRUE(permission->value->is_null());
    ASSERT_TRUE(other->done);
    ASSERT_TRUE(other->error);
    try {
        // An exception_ptr can't be inspected directly, so it is rethrown to check type and text.
        // Another exception type would escape the catch and fail the test.
        std::rethrow_exception(other->error);
    } catch (const toolkit::MissingPluginException& e) {
        EXPECT_STREQ(e.what(), "Unknown method openWindow");
    }
}

TEST_F(WebView2Client, FirstPaintIsNotUsedAndSecurityStateIsAccepted) {
    // Drains what initialization left queued before the listeners subscribe, so only the three
    // events sent below can reach them.
    testenv::clock().flush();
    int paints = 0;
    std::vector<std::string> urls;
    auto paintSub = controller.firstPaint().listen([&](std::monostate) { ++paints; });
    auto urlSub = controller.url().listen([&](const std::string& u) { urls.push_back(u); });
    ASSERT_TRUE(sim.sendEvent(controller.textureId(), "textureFirstPaint"));
    ASSERT_TRUE(sim.sendEvent(controller.textureId(), "securityStateChanged", "secure"));
    ASSERT_TRUE(sim.sendEvent(controller.textureId(), "urlChanged", "https://b"));
    testenv::clock().flush();
    EXPECT_EQ(paints, 0);
    // The url arriving last shows that the two events before it did not stop the stream.
    EXPECT_EQ(urls, std::vector<std::string>{"https://b"});
}

// Uses no fixture because the first call needs a state without a simulator, where the plugin is
// missing. With a simulator but no version set the answer is nullopt, and after that the version
// string.
TEST(WebView2Version, AnswersTheRuntimeVersionNothingOrTheFailure) {
    EXPECT_THROW(testenv::waitFor(WebviewController::getWebViewVersion()), toolkit::MissingPluginException);
    WindowsEngineSim sim(WebviewController::kPluginChannel);
    EXPECT_EQ(testenv::waitFor(WebviewController::getWebViewVersion()), std::nullopt);
    sim.setWebViewVersion("120.0.2210.91");
    EXPECT_EQ(testenv::waitFor(WebviewController::getWebViewVersion()),
              std::optional<std::string>("120.0.2210.91"));
}

TEST_F(WebView2Client, TextureViewSendsOffsetBeforeSizeAndAgainBeforeAPress) {
    QWidget window;
    window.resize(400, 300);
    // The window owns the view as its Qt parent, and the view's position inside that window is
    // what gets sent as the offset.
    auto* view = new webview_windows_ex::Webview(&controller, &window);
    view->setGeometry(30, 40, 200, 100);
    window.show();
    auto calls = viewCalls();
    // Read from the view rather than fixed, so the expected arguments hold at whatever scale the
    // test runs.
    const double dpr = view->devicePixelRatioF();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].method, "setOffset");
    EXPECT_EQ(calls[0].arguments, (Json::array({30.0, 40.0, dpr})));
    EXPECT_EQ(calls[1].method, "setSize");
    EXPECT_EQ(calls[1].arguments, (Json::array({200.0, 100.0, dpr})));

    view->move(50, 60);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), view->mapToGlobal(QPointF(1, 1)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &press);
    // Qt reports the buttons still held after the event, hence NoButton on a release.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(1, 1), view->mapToGlobal(QPointF(1, 1)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view, &release);
    // Leaving the view sends nothing.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(view, &leave);
    calls = viewCalls();
    std::vector<std::string> methods;
    for (const auto& c : calls) methods.push_back(c.method);
    // Exactly one offset and size pair precedes the press; the release adds just its own button
    // call. The offset is the new 50, 60 rather than the old 30, 40.
    EXPECT_EQ(methods,
              (std::vector<std::string>{"setOffset", "setSize", "setPointerButton", "setPointerButton"}));
    EXPECT_EQ(calls.at(0).arguments, (Json::array({50.0, 60.0, dpr})));
}

TEST_F(WebView2Client, TextureViewPaintsEachNewFrameOfItsPage) {
    auto view = std::make_unique<webview_windows_ex::Webview>(&controller);
    view->resize(120, 80);
    view->show();
    testenv::clock().flush();
    paint_probe::deliverPaints();
    // Attached after the first paints are delivered, so showing the view is not counted.
    paint_probe::PaintCounter paints(view.get());

    for (const std::string url : {"https://note.example/a", "https://note.example/b"}) {
        SCOPED_TRACE(url);
        const int before = paints.count();
        controller.loadUrl(url);
        testenv::clock().flush();
        // The flush brings the new frame to the view, and this then carries out the repaint it
        // asked for.
        paint_probe::deliverPaints();
        // Only an increase is required, as the number of paints per frame is not fixed.
        EXPECT_GT(paints.count(), before);
        // Ties the pixel to the url just loaded, so a repaint alone is not enough.
        EXPECT_EQ(paint_probe::centrePixel(*view), WindowsEngineSim::pageColor(url));
    }
}

// The page's frame is shown as the engine drew it: scaled up, its pixels keep their
// edges instead of blurring into each other.
TEST_F(WebView2Client, TextureViewScalesItsFrameWithoutFiltering) {
    auto view = std::make_unique<webview_windows_ex::Webview>(&controller);
    view->resize(120, 80);
    view->show();
    testenv::clock().flush();
    // Publishes straight to the registry under the controller's texture id, so the view shows a
    // known picture instead of a page from the engine.
    toolkit::TextureRegistry::instance().publishFrame(controller.textureId(),
                                                      scaling_probe::blackWhiteFrame());
    testenv::clock().flush();
    paint_probe::deliverPaints();

    const QImage shown = view->grab().toImage();
    EXPECT_EQ(shown.pixelColor(0, 40), QColor(Qt::black));
    EXPECT_EQ(shown.pixelColor(119, 40), QColor(Qt::white));
    // Smooth scaling would mix black and white into greys where they meet, so a single grey pixel
    // is already a failure.
    EXPECT_EQ(scaling_probe::greysInMiddleRow(shown), 0);
}

}  // namespace
