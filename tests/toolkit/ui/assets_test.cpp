/*
 * Lists the pictures and animations in the app's Qt resources at run time and loads each one, so a
 * new asset is tested without being named here. One helper walks the resource tree by suffix and
 * feeds the tests on drawings, pictures and animations, while a parameterised suite pins the exact
 * pixel size of chosen pictures. The listing tests also demand a minimum count, because a loop
 * over an empty list would pass without checking anything.
 */
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QImage>
#include <QSvgRenderer>

#include "tests/support/test_env.h"
#include "toolkit/ui/lottie_animation.h"

namespace {

QStringList resources(const QString& suffix) {
    QStringList out;
    QDirIterator it(":/assets", QDirIterator::Subdirectories);
    while (it.hasNext()) {
        // next() advances the iterator as well as returning the path, so it is called once per
        // turn and the result kept.
        const QString path = it.next();
        if (path.endsWith(suffix)) out << path;
    }
    return out;
}

TEST(Assets, EveryVectorPictureIsAValidDrawing) {
    const QStringList svgs = resources(".svg");
    EXPECT_GT(svgs.size(), 60);
    for (const QString& path : svgs) {
        QSvgRenderer renderer(path);
        EXPECT_TRUE(renderer.isValid()) << path.toStdString();
        EXPECT_FALSE(renderer.defaultSize().isEmpty()) << path.toStdString();
    }
}

// A ".png" name is rendered from its drawing at build time, at twice the drawn size.
struct PictureCase {
    const char* path;
    QSize drawn;
};

class AssetPictures : public ::testing::TestWithParam<PictureCase> {};

TEST_P(AssetPictures, IsThereAtTwiceItsDrawnSize) {
    const QImage image(GetParam().path);
    ASSERT_FALSE(image.isNull()) << GetParam().path;
    // A picture drawn at 47 x 160 has to load as 94 x 320 pixels.
    EXPECT_EQ(image.size(), GetParam().drawn * 2);
    EXPECT_TRUE(image.hasAlphaChannel());
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, AssetPictures,
    ::testing::Values(PictureCase{":/assets/images/video_player/video_paly_error.png", {120, 120}},
                      PictureCase{":/assets/images/video_player/ai_tip_success.png", {24, 24}},
                      PictureCase{":/assets/images/video_player/ai_summary_first_use.png", {228, 198}},
                      PictureCase{":/assets/images/audio_player/audio_play_box_bg.png", {140, 140}},
                      PictureCase{":/assets/images/audio_player/audio_play_box_lever.png", {47, 160}}));

TEST(Assets, EveryPictureNameLoads) {
    const QStringList pngs = resources(".png");
    EXPECT_GT(pngs.size(), 25);
    for (const QString& path : pngs) EXPECT_FALSE(QImage(path).isNull()) << path.toStdString();
}

TEST(Assets, EveryBundledAnimationMovesBetweenItsStartAndHalfWay) {
    const QStringList animations = resources(".json");
    EXPECT_GE(animations.size(), 3);
    for (const QString& path : animations) {
        const auto animation = toolkit::LottieAnimation::load(path);
        // Fatal, because the lines below dereference the animation.
        ASSERT_NE(animation, nullptr) << path.toStdString();
        // Both frames are rendered at this one size, so the images cannot differ merely in their
        // dimensions.
        const QSize size = animation->size() * 2;
        EXPECT_NE(animation->render(animation->frameAt(0.0), size),
                  animation->render(animation->frameAt(0.5), size))
            << path.toStdString();
    }
}

}  // namespace
