/*
 * Checks what the texture view draws, by comparing the pixel at its centre with the colour of the
 * simulated page. A frame travels from the engine to the texture registry and from there to the
 * widget, which has to ask for its own repaint. Flushing the fake clock moves the frame along, and
 * delivering the paints lets Qt carry out the repaint.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <memory>
#include <thread>

#include "plugins/webview_sim/windows_engine_sim.h"
#include "tests/support/test_env.h"
#include "tests/support/wait_for.h"
#include "tests/webview_sarn/paint_probe.h"
#include "toolkit/texture/texture_registry.h"
#include "toolkit/time/fake_clock.h"
#include "webview_sarn/webview.h"

using webview_sim::WindowsEngineSim;

namespace {

class SarnWebviewPaint : public ::testing::Test {
protected:
    // Kept out of the set-up, so that a test can show the widget before or after the engine view
    // starts. The first paints are delivered here and do not count as reactions to a later frame.
    void showView() {
        view = std::make_unique<webview_sarn::Webview>(&controller);
        view->resize(120, 80);
        view->show();
        testenv::clock().flush();
        paint_probe::deliverPaints();
    }
    void TearDown() override {
        view.reset();
        testenv::waitFor(controller.dispose());
        testenv::clock().flush();
    }

    WindowsEngineSim sim{"sarn.webview.win"};
    webview_sarn::WebviewController controller;
    std::unique_ptr<webview_sarn::Webview> view;
};

TEST_F(SarnWebviewPaint, ShowsNothingUntilTheEngineViewRunsAndHasAFrame) {
    showView();
    // The reference for "nothing shown": a started view without a frame must look the same.
    const QColor empty = paint_probe::centrePixel(*view);

    testenv::waitFor(controller.initialize());
    testenv::clock().flush();
    EXPECT_EQ(paint_probe::centrePixel(*view), empty);

    controller.loadUrl("https://note.example/a");
    testenv::clock().flush();
    EXPECT_EQ(paint_probe::centrePixel(*view), WindowsEngineSim::pageColor("https://note.example/a"));
    // If the page's colour equalled the empty one, the check above would prove nothing.
    EXPECT_NE(WindowsEngineSim::pageColor("https://note.example/a"), empty);
}

TEST_F(SarnWebviewPaint, RepaintsWhenTheEnginePublishesANewerFrame) {
    testenv::waitFor(controller.initialize());
    showView();
    paint_probe::PaintCounter paints(view.get());

    const int beforeFrame = paints.count();
    controller.loadUrl("https://note.example/a");
    testenv::clock().flush();
    paint_probe::deliverPaints();
    const int afterFirst = paints.count();
    EXPECT_GT(afterFirst, beforeFrame);
    EXPECT_EQ(paint_probe::centrePixel(*view), WindowsEngineSim::pageColor("https://note.example/a"));

    // A producer on another thread: the view hears of it on the UI thread.
    QImage frame(4, 4, QImage::Format_ARGB32_Premultiplied);
    frame.fill(Qt::green);
    const auto id = controller.textureId();
    auto& registry = toolkit::TextureRegistry::instance();
    // The frame is copied into the thread, and the join makes sure that it is published before the
    // clock is flushed.
    std::thread([&registry, id, frame] { registry.publishFrame(id, frame); }).join();
    testenv::clock().flush();
    paint_probe::deliverPaints();
    EXPECT_GT(paints.count(), afterFirst);
    EXPECT_EQ(paint_probe::centrePixel(*view), QColor(Qt::green));
}

TEST_F(SarnWebviewPaint, DisposingTheViewGivesItsTextureBack) {
    testenv::waitFor(controller.initialize());
    const auto id = controller.textureId();
    EXPECT_TRUE(toolkit::TextureRegistry::instance().isRegistered(id));
    // The tear-down disposes of the controller a second time, which has to be harmless.
    testenv::waitFor(controller.dispose());
    EXPECT_FALSE(toolkit::TextureRegistry::instance().isRegistered(id));
}

}  // namespace
