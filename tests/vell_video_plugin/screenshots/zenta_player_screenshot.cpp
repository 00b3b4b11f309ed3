/*
 * Drives a whole player, from controller to widget, with a simulated engine and a fake clock, and
 * compares pixels of the grabbed window with the colour expected at each place. The fixture owns
 * the clock, engine, player and view; start() plays until the first frame is there. The test then
 * looks at the same layout twice, first with the engine's software frames and then with a GL
 * source put on the same texture.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QOpenGLContext>
#include <QOpenGLFunctions>

#include "plugins/sim_engine/sim_engine.h"
#include "tests/support/gl_video_policy.h"
#include "tests/vell_video_plugin/screenshots/clearing_gl_source.h"
#include "toolkit/async/event_loop.h"
#include "toolkit/texture/texture_registry.h"
#include "toolkit/time/fake_clock.h"
#include "vell_video_plugin/api/gl_texture_view.h"
#include "vell_video_plugin/component/player/video_render_widget.h"
#include "vell_video_plugin/component/player/zenta_player.h"
#include "vell_video_plugin/core/video_player.h"
#include "vell_video_plugin/core/zenta_player_controller.h"

using namespace vell;

namespace {

// Where a run leaves its screenshots for review, when asked to.
void keep(const QImage& image, const char* name) {
    const auto folder = qEnvironmentVariable("PELK_SCREENSHOT_DIR");
    if (!folder.isEmpty()) image.save(folder + "/" + name + ".png");
}

class ZentaPlayerScreenshot : public ::testing::Test {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "needs a display (run under xvfb-run)";
        clock = std::make_unique<toolkit::FakeClock>();
        engine = std::make_unique<plugins::SimEngine>();
        engine->setMedia({.durationMs = 10000, .width = 1280, .height = 720});
        VideoSource source;
        source.url = "https://h/a.mp4";
        player = std::make_unique<ZentaPlayerController>(source);
    }
    void TearDown() override {
        // After a skip nothing was built, the clock included, so there is nothing to take down.
        if (!player) return;
        // The view goes first because it holds a plain pointer to the player. The player's
        // asynchronous destroy() is then started and the posted work drained while the engine
        // still exists; flushing the clock and draining again runs what the teardown left behind.
        view.reset();
        toolkit::detach(player->destroy());
        toolkit::drainPosted();
        player.reset();
        engine.reset();
        clock->flush();
        toolkit::drainPosted();
    }
    // Time moves only by hand here: posted work first lets the start proceed, 100 ms of fake time
    // let the engine deliver, and the second drain carries the result to the player's value.
    void start() {
        toolkit::detach(player->startPlay());
        toolkit::drainPosted();
        clock->advance(100);
        toolkit::drainPosted();
        ASSERT_TRUE(player->controller() && player->controller()->value().isFirstFrame);
    }

    // The window's OpenGL path, which Xvfb's software rasterizer would not take by itself.
    testenv::GlVideoPolicyScope gl{toolkit::GlVideoPolicy::always};
    std::unique_ptr<toolkit::FakeClock> clock;
    std::unique_ptr<plugins::SimEngine> engine;
    std::unique_ptr<ZentaPlayerController> player;
    std::unique_ptr<ZentaPlayer> view;
};

}  // namespace

// 1280×720 in 640×640: the video 640×360 at (0, 140) between black bars.
TEST_F(ZentaPlayerScreenshot, TheWindowShowsTheVideoContainFittedThroughOpenGl) {
    view = std::make_unique<ZentaPlayer>(
        player.get(), std::make_shared<const ZentaPlayerConfig>(
                          std::vector<ZentaPlayerWidgetConfig>{{"widgetIdPlayerWidget", nullptr, {}}}));
    view->resize(640, 640);
    view->show();
    start();
    auto* render = dynamic_cast<VideoRenderWidget*>(view->videoWidget()->views().front());
    ASSERT_NE(render->videoView(), nullptr);
    auto* glView = dynamic_cast<GlTextureView*>(render->videoView()->textureView());
    ASSERT_NE(glView, nullptr) << "a real window draws with OpenGL";

    // The simulated engine's colour depends on the position, so the expected colour is computed
    // from the position of the frame it last gave, not from a fixed value.
    const auto frame =
        plugins::SimEngine::frameColourAt(*engine->player(glView->textureId())->framePositionMs);
    auto image = view->grab().toImage();
    keep(image, "zenta_player_software_frame");
    EXPECT_EQ(image.pixelColor(320, 320), frame);
    // The picture covers rows 140 to 499. Row 150 lies just inside its top edge, while 130 and 510
    // lie about ten pixels outside on either side, so a stretched or shifted picture fails.
    EXPECT_EQ(image.pixelColor(320, 150), frame);
    EXPECT_EQ(image.pixelColor(320, 130), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(320, 510), QColor(Qt::black));

    // An engine that draws with OpenGL takes over the same place.
    auto source = std::make_shared<testshots::ClearingGlSource>(QColor(255, 0, 255));
    toolkit::TextureRegistry::instance().setGlSource(glView->textureId(), source);
    toolkit::drainPosted();
    image = view->grab().toImage();
    keep(image, "zenta_player_gl_source");
    EXPECT_EQ(image.pixelColor(320, 320), QColor(255, 0, 255));
    EXPECT_EQ(image.pixelColor(320, 130), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(320, 510), QColor(Qt::black));
    // Detaches the source while the view and its texture still exist, then lets the view act on it
    // before teardown starts.
    toolkit::TextureRegistry::instance().setGlSource(glView->textureId(), nullptr);
    toolkit::drainPosted();
}
