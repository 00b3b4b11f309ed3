/*
 * Plays a bundled animation on the test clock and checks its progress, its rendered frames and the
 * timers it leaves behind. The view is not shown: tests set a source, advance the clock by a part
 * of the duration and render the current frame to an image. A parameterised suite runs the same
 * view on sources that cannot be loaded and expects it to stay empty and idle.
 */
#include "toolkit/ui/lottie_view.h"

#include <gtest/gtest.h>

#include <QImage>
#include <memory>

#include "tests/support/test_env.h"

using toolkit::LottieView;

namespace {

// The fast-forward animation of the speed toast, bundled with the app.
constexpr const char* kSpeed = ":/assets/images/video_player/lottie/toast_speed.json";

struct LottieTest : ::testing::Test {
    std::unique_ptr<LottieView> view = std::make_unique<LottieView>();

    LottieTest() { view->resize(32, 32); }

    // Counts every pixel that is not fully transparent, soft edges included, so zero means that
    // nothing at all was drawn.
    static int opaquePixels(const QImage& image) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) n += image.pixelColor(x, y).alpha() > 0 ? 1 : 0;
        return n;
    }
};

TEST_F(LottieTest, ABundledAnimationDrawsDifferentFramesAtItsStartAndHalfWay) {
    ASSERT_TRUE(view->setSource(kSpeed));
    EXPECT_EQ(view->sizeHint(), QSize(32, 32));
    const QImage start = view->renderCurrent();
    EXPECT_GT(opaquePixels(start), 0);
    view->play();
    // The clock moves only when told to, so half the duration lands at a progress of 0.5; the
    // tolerance covers the division of whole milliseconds.
    testenv::clock().advance(view->durationMs() / 2);
    EXPECT_NEAR(view->progress(), 0.5, 0.01);
    const QImage half = view->renderCurrent();
    EXPECT_GT(opaquePixels(half), 0);
    EXPECT_NE(start, half);
    view->stop();
}

TEST_F(LottieTest, ALoopingAnimationGoesRoundAndAStoppedOneLeavesNoTimer) {
    ASSERT_TRUE(view->setSource(kSpeed));
    view->play();
    // One full round and a quarter of the next, hence a progress of 0.25.
    testenv::clock().advance(view->durationMs() * 5 / 4);
    EXPECT_TRUE(view->isPlaying());
    EXPECT_NEAR(view->progress(), 0.25, 0.01);
    view->stop();
    EXPECT_EQ(testenv::clock().pendingTimers(), 0u);
}

TEST_F(LottieTest, ANonLoopingAnimationStopsAtItsEnd) {
    ASSERT_TRUE(view->setSource(kSpeed));
    view->setLooping(false);
    view->play();
    // Goes 100 ms beyond the end, where progress must be held at 1.0 and the timer given up
    // without a call to stop.
    testenv::clock().advance(view->durationMs() + 100);
    EXPECT_FALSE(view->isPlaying());
    EXPECT_DOUBLE_EQ(view->progress(), 1.0);
    EXPECT_EQ(testenv::clock().pendingTimers(), 0u);
}

TEST_F(LottieTest, FramesAreDrawnAtDevicePixels) {
    ASSERT_TRUE(view->setSource(kSpeed));
    const QImage sharp = view->renderCurrent(2.0);
    EXPECT_EQ(sharp.size(), QSize(64, 64));
    // Drawn at 64 pixels, not a 32-pixel frame blown up: more edge pixels are covered
    // partially, so the two differ once brought to the same size.
    EXPECT_NE(sharp.scaled(32, 32), view->renderCurrent(1.0));
}

TEST_F(LottieTest, TheTintColoursTheShapeAndTheTurnMovesIt) {
    ASSERT_TRUE(view->setSource(kSpeed));
    const QImage plain = view->renderCurrent();
    view->setTint(QColor(255, 0, 0));
    const QImage red = view->renderCurrent();
    int reds = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const QColor c = red.pixelColor(x, y);
            // Half-transparent edge pixels are skipped, as their colour may be rounded. A pixel of
            // another colour takes off 1000, so two of them sink the sum below zero even if the
            // other 1022 were all red.
            if (c.alpha() == 255) reds += (c.red() == 255 && c.green() == 0) ? 1 : -1000;
        }
    EXPECT_GT(reds, 0);
    view->setTint(std::nullopt);
    // The pivot is at x = 16 - 4 = 12, so half a turn sends x to 24 - x. The columns from 24 to 32
    // would be filled from -8 to 0, outside the picture, and must be empty.
    view->setRotation(M_PI, QPointF(-4, 0));
    const QImage turned = view->renderCurrent();
    EXPECT_NE(turned, plain);
    // Half a turn about a point 4 px left of the centre mirrors the right half onto
    // the left: the chevrons now point left and sit further left.
    EXPECT_EQ(opaquePixels(turned.copy(24, 0, 8, 32)), 0);
}

struct MissingCase {
    const char* path;
};

// Takes the view from the fixture and the path from the parameter.
class LottieMissing : public LottieTest, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(LottieMissing, DrawsNothing) {
    EXPECT_FALSE(view->setSource(GetParam().path));
    EXPECT_FALSE(view->isLoaded());
    // Playing without a loaded animation has to do nothing, or a timer would run with no frames to
    // show.
    view->play();
    EXPECT_FALSE(view->isPlaying());
    EXPECT_EQ(opaquePixels(view->renderCurrent()), 0);
    EXPECT_EQ(testenv::clock().pendingTimers(), 0u);
}

// A resource that does not exist, a web address, a plain local file and a resource of another kind
// all have to be refused in the same way.
INSTANTIATE_TEST_SUITE_P(Sources, LottieMissing,
                         ::testing::Values(MissingCase{":/assets/images/video_player/lottie/none.json"},
                                           MissingCase{"https://example.com/speed.json"},
                                           MissingCase{"/etc/hostname"},
                                           // a resource that is not an animation
                                           MissingCase{":/assets/images/video_player/video_paly.svg"}));

}  // namespace
