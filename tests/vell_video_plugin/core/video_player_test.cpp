/*
 * Checks what the VideoPlayer widget shows as its controller gets, changes or loses a texture.
 * Frames come from the simulated engine or are published straight to the texture registry, and the
 * tests read back the pixel at the centre of the widget. Views are locals of each test, so they
 * are gone before TearDown disposes the controllers they point to.
 */
#include "vell_video_plugin/core/video_player.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>

#include "plugins/sim_engine/sim_engine.h"
#include "tests/support/test_env.h"
#include "tests/support/wait_for.h"
#include "toolkit/texture/texture_registry.h"
#include "vell_video_plugin/api/texture_view.h"
#include "vell_video_plugin/core/video_player_controller.h"

using namespace vell;
using plugins::SimEngine;

namespace {

// Counts paint events of the widget it is installed on. Returning false lets the event through, so
// the widget still paints.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

class VideoPlayerViewTest : public ::testing::Test {
protected:
    void SetUp() override { engine.setMedia({.durationMs = 10000}); }
    // Skips controllers a test has disposed itself, and runs while the engine is still alive.
    void TearDown() override {
        for (auto& c : controllers)
            if (!c->isDisposed()) dispose(c.get());
    }

    // The fixture keeps ownership. The returned pointer stays valid when the vector grows, since
    // the elements are unique pointers.
    VideoPlayerController* make() {
        controllers.push_back(VideoPlayerController::network("https://h/v.mp4"));
        return controllers.back().get();
    }
    // Created, initialised on the engine's "initialized" and playing from 0.
    void start(VideoPlayerController* c) {
        auto init = probe::observe(c->initialize());
        toolkit::drainPosted();
        testenv::clock().advance(100);
        ASSERT_TRUE(init->succeeded());
        testenv::waitFor(c->play());
        toolkit::drainPosted();
    }
    static void dispose(VideoPlayerController* c) {
        auto done = probe::observe(c->dispose());
        toolkit::drainPosted();
        ASSERT_TRUE(done->succeeded());
    }
    // Grabbing renders the widget on demand, so this works for views that were never shown.
    static QColor shown(QWidget& view) {
        return view.grab().toImage().pixelColor(view.width() / 2, view.height() / 2);
    }

    SimEngine engine;
    std::vector<std::unique_ptr<VideoPlayerController>> controllers;
};

}  // namespace

TEST_F(VideoPlayerViewTest, AnEmptyBoxUntilTheEngineNamesTheTextureThenItsNewestFrame) {
    auto* controller = make();
    VideoPlayer view(controller);
    view.resize(160, 90);
    EXPECT_EQ(view.textureView(), nullptr);
    EXPECT_FALSE(view.textureId().has_value());

    start(controller);
    ASSERT_NE(view.textureView(), nullptr);
    ASSERT_EQ(view.textureId(), controller->textureId());
    EXPECT_EQ(shown(view), SimEngine::frameColourAt(0));

    testenv::clock().advance(1300);  // the position polls draw the frames of later positions
    toolkit::drainPosted();
    // A corner of the frame is compared with the centre of the view, which works because a frame
    // has one colour throughout.
    const auto newest = toolkit::TextureRegistry::instance().latestFrame(*view.textureId()).pixelColor(0, 0);
    EXPECT_NE(newest, SimEngine::frameColourAt(0));
    EXPECT_EQ(shown(view), newest);
}

TEST_F(VideoPlayerViewTest, NothingIsPaintedBeforeTheFirstFrame) {
    auto* controller = make();
    VideoPlayer view(controller);
    view.resize(160, 90);
    const auto background = shown(view);
    auto init = probe::observe(controller->initialize());
    toolkit::drainPosted();
    testenv::clock().advance(100);
    ASSERT_TRUE(init->succeeded());
    ASSERT_NE(view.textureView(), nullptr);
    // Initialising brings the texture view into being, but with no play there is no frame yet, and
    // the background has to stay visible.
    EXPECT_EQ(shown(view), background);
}

TEST_F(VideoPlayerViewTest, RepaintsWhenAFrameArrives) {
    auto* controller = make();
    // The controller starts before the view exists, so the view has to pick up a texture that is
    // already there.
    start(controller);
    VideoPlayer view(controller);
    view.resize(160, 90);
    view.show();
    // The window system's expose arrives as a window event, not as posted work.
    QCoreApplication::processEvents();
    toolkit::drainPosted();
    ASSERT_NE(view.textureView(), nullptr);
    // Installed after the expose has been handled, so the first paint is not counted and a later
    // one must come from the new frame.
    PaintCounter counter;
    view.textureView()->installEventFilter(&counter);

    QImage frame(4, 4, QImage::Format_RGB32);
    frame.fill(Qt::blue);
    toolkit::TextureRegistry::instance().publishFrame(*view.textureId(), frame);
    toolkit::drainPosted();
    // At least one, because the number of paints for a frame is up to the window system.
    EXPECT_GE(counter.paints, 1);
    EXPECT_EQ(shown(view), QColor(Qt::blue));
}

TEST_F(VideoPlayerViewTest, FollowsANewControllerButNotADisposedOne) {
    auto* first = make();
    auto* second = make();
    start(first);
    start(second);
    VideoPlayer view(first);
    view.resize(160, 90);
    view.setController(second);
    EXPECT_EQ(view.textureId(), second->textureId());
    EXPECT_EQ(static_cast<TextureView*>(view.textureView())->textureId(), *second->textureId());

    // Disposing takes the texture out of the registry. A view that accepted this controller would
    // have nothing to draw, so it keeps the second one.
    dispose(first);
    view.setController(first);
    EXPECT_EQ(view.controller(), second);
    EXPECT_FALSE(toolkit::TextureRegistry::instance().isRegistered(*first->textureId()));
}

TEST_F(VideoPlayerViewTest, ARecreatedPlayerIsShownFromItsNewTexture) {
    auto* controller = make();
    start(controller);
    VideoPlayer view(controller);
    view.resize(160, 90);
    // Copied before the retry, since both the view and the controller report the new texture
    // afterwards.
    const auto first = *view.textureId();
    // A retry creates the native player again, under a new texture.
    auto again = probe::observe(controller->initialize());
    toolkit::drainPosted();
    testenv::clock().advance(100);
    ASSERT_NE(controller->textureId(), first);
    EXPECT_EQ(view.textureId(), controller->textureId());
    ASSERT_NE(view.textureView(), nullptr);
    // The inner view must be bound to the new texture as well, not just the id the outer widget
    // reports.
    EXPECT_EQ(static_cast<TextureView*>(view.textureView())->textureId(), *controller->textureId());
}
