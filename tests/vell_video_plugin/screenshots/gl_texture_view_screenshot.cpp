/*
 * Checks the pixels that GlTextureView really draws, and which kind of view the player builds
 * under each OpenGL policy. The fixture registers one texture; the tests give that texture a GL
 * source, a software frame or both through the registry, then read the view back with
 * grabFramebuffer(). Changes made in the registry while a view exists are followed by
 * drainPosted() before the next grab, so that posted work has run. The source's counters show when
 * a view took it up and when it let it go.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "tests/support/gl_video_policy.h"
#include "tests/vell_video_plugin/screenshots/clearing_gl_source.h"
#include "toolkit/async/event_loop.h"
#include "toolkit/texture/texture_registry.h"
#include "vell_video_plugin/api/gl_texture_view.h"
#include "vell_video_plugin/api/texture_view.h"
#include "vell_video_plugin/api/video_player_platform.h"

using toolkit::TextureRegistry;
using vell::GlTextureView;

namespace {

using ClearingSource = testshots::ClearingGlSource;

class GlTextureViewScreenshot : public ::testing::Test {
protected:
    // A skip returns from here with id still 0, but TearDown() runs all the same; that is why it
    // tests id before unregistering.
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "needs a display (run under xvfb-run)";
        ASSERT_TRUE(GlTextureView::isSupported());
        id = TextureRegistry::instance().registerTexture();
    }
    void TearDown() override {
        if (id) TextureRegistry::instance().unregisterTexture(id);
        toolkit::drainPosted();
    }

    static QColor centre(const QImage& image) {
        return image.pixelColor(image.width() / 2, image.height() / 2);
    }

    std::int64_t id = 0;
};

}  // namespace

// Xvfb's OpenGL is Mesa's rasterizer on the processor: by itself the player paints
// images there, and draws through OpenGL only when told to.
TEST_F(GlTextureViewScreenshot, ThePlayerBuildsTheViewOfTheVideoPathChosen) {
    const struct {
        toolkit::GlVideoPolicy policy;
        bool gl;
    } cases[] = {
        {toolkit::GlVideoPolicy::automatic, false},
        {toolkit::GlVideoPolicy::always, true},
        {toolkit::GlVideoPolicy::never, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.policy));
        // Declared before the view, so the policy is still in force while the view is built and
        // until it has been destroyed.
        const testenv::GlVideoPolicyScope policy(c.policy);
        std::unique_ptr<QWidget> view(vell::VideoPlayerPlatform::instance().buildView(id));
        // Both casts are checked so that a view of neither kind, or a null one, fails in whichever
        // row it appears.
        EXPECT_EQ(dynamic_cast<GlTextureView*>(view.get()) != nullptr, c.gl);
        EXPECT_EQ(dynamic_cast<vell::TextureView*>(view.get()) != nullptr, !c.gl);
    }
}

TEST_F(GlTextureViewScreenshot, AGlSourceDrawsIntoTheWholeViewInDevicePixels) {
    auto source = std::make_shared<ClearingSource>(QColor(255, 0, 255));
    TextureRegistry::instance().setGlSource(id, source);
    GlTextureView view(id);
    view.resize(64, 48);
    view.show();
    // Grabbing renders the view by itself, and show() may lead to a further paint, so the test
    // below asks for at least one draw but exactly one initialisation.
    const auto image = view.grabFramebuffer();
    toolkit::drainPosted();

    EXPECT_EQ(centre(image), QColor(255, 0, 255));
    // The corner as well as the centre, because a viewport smaller than the view could still
    // colour the centre.
    EXPECT_EQ(image.pixelColor(0, 0), QColor(255, 0, 255));
    EXPECT_EQ(source->initialized, 1);
    EXPECT_TRUE(source->resolvedClear);
    EXPECT_GE(source->rendered, 1);
    // The source is given device pixels, not the logical size passed to resize(): at a ratio of
    // 1.5, 64×48 becomes 96×72.
    const auto ratio = view.devicePixelRatioF();
    EXPECT_EQ(source->lastSize, QSize(qRound(64 * ratio), qRound(48 * ratio)));
    EXPECT_EQ(view.activeSource(), source);
}

TEST_F(GlTextureViewScreenshot, WithoutAGlSourceTheSoftwareFrameIsPaintedAndASourceCanComeLater) {
    GlTextureView view(id);
    view.resize(64, 48);
    view.show();
    EXPECT_EQ(centre(view.grabFramebuffer()), QColor(Qt::black)) << "before the first frame";

    QImage frame(8, 8, QImage::Format_RGBX8888);
    frame.fill(Qt::blue);
    TextureRegistry::instance().publishFrame(id, frame);
    toolkit::drainPosted();
    EXPECT_EQ(centre(view.grabFramebuffer()), QColor(Qt::blue));

    auto source = std::make_shared<ClearingSource>(QColor(Qt::green));
    TextureRegistry::instance().setGlSource(id, source);
    toolkit::drainPosted();
    EXPECT_EQ(centre(view.grabFramebuffer()), QColor(Qt::green));

    // Detached: the view lets go of the source's GL objects and paints software frames again.
    TextureRegistry::instance().setGlSource(id, nullptr);
    toolkit::drainPosted();
    // No new frame was published after the detach, so this blue is the earlier frame, which stayed
    // available while the source was drawing.
    EXPECT_EQ(centre(view.grabFramebuffer()), QColor(Qt::blue));
    EXPECT_EQ(source->released, 1);
    EXPECT_EQ(view.activeSource(), nullptr);
}

TEST_F(GlTextureViewScreenshot, AViewGoingAwayReleasesTheSourceInItsContext) {
    auto source = std::make_shared<ClearingSource>(QColor(Qt::red));
    TextureRegistry::instance().setGlSource(id, source);
    {
        GlTextureView view(id);
        view.resize(32, 32);
        view.show();
        EXPECT_EQ(centre(view.grabFramebuffer()), QColor(Qt::red));
        EXPECT_EQ(source->released, 0);
    }
    EXPECT_EQ(source->released, 1);
    EXPECT_EQ(source->initialized, 1);
}

// One source serves one view at a time. The counters trace the handovers: the older view
// initialises it (1), the newer takes it over (released 1, initialised 2), and once the newer is
// gone the older takes it again (released 2, initialised 3).
TEST_F(GlTextureViewScreenshot, OfTwoViewsOfOneTextureTheNewerDrawsThroughTheSourceUntilItGoes) {
    QImage frame(8, 8, QImage::Format_RGBX8888);
    frame.fill(Qt::blue);
    TextureRegistry::instance().publishFrame(id, frame);
    auto source = std::make_shared<ClearingSource>(QColor(255, 0, 255));
    TextureRegistry::instance().setGlSource(id, source);
    toolkit::drainPosted();

    GlTextureView older(id);
    older.resize(32, 32);
    older.show();
    EXPECT_EQ(centre(older.grabFramebuffer()), QColor(255, 0, 255));
    {
        // A full-screen page over the window.
        GlTextureView newer(id);
        newer.resize(48, 48);
        newer.show();
        EXPECT_EQ(centre(newer.grabFramebuffer()), QColor(255, 0, 255));
        EXPECT_EQ(source->released, 1) << "the older view let go first";
        // Painting the older view again is the moment it could reclaim the source; it falls back
        // to the software frame published at the start, hence blue.
        EXPECT_EQ(centre(older.grabFramebuffer()), QColor(Qt::blue))
            << "the older view must not take it back";
        EXPECT_EQ(newer.activeSource(), source);
        EXPECT_EQ(older.activeSource(), nullptr);
    }
    EXPECT_EQ(source->released, 2);
    EXPECT_EQ(centre(older.grabFramebuffer()), QColor(255, 0, 255));
    EXPECT_EQ(source->initialized, 3);
}
