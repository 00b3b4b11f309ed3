#include "toolkit/ui/icon_cache.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include "tests/support/test_env.h"

using toolkit::IconCache;

namespace {

// A black square on a transparent ground, drawn by hand so that the test does not
// depend on the app's own pictures.
constexpr const char* kSquareSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16">
<rect x="4" y="4" width="8" height="8" fill="#000000"/></svg>)";

struct IconCacheTest : ::testing::Test {
    QTemporaryDir dir;
    QString svg = dir.filePath("square.svg");
    QString png = dir.filePath("square.png");
    IconCache cache;

    IconCacheTest() {
        QFile f(svg);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kSquareSvg);
        f.close();
        QImage raster(16, 16, QImage::Format_ARGB32);
        raster.fill(Qt::transparent);
        QPainter(&raster).fillRect(4, 4, 8, 8, Qt::black);
        EXPECT_TRUE(raster.save(png));
    }

    static QColor centre(const QPixmap& pm) {
        const QImage image = pm.toImage();
        return image.pixelColor(image.width() / 2, image.height() / 2);
    }
};

TEST_F(IconCacheTest, AnSvgTakesTheTintAndARasterPictureDoesNot) {
    const QPixmap tintedSvg = cache.pixmap(svg, QSize(16, 16), QColor(Qt::white));
    const QPixmap tintedPng = cache.pixmap(png, QSize(16, 16), QColor(Qt::white));
    EXPECT_EQ(centre(tintedSvg), QColor(Qt::white));
    EXPECT_EQ(centre(tintedPng), QColor(Qt::black));
    // The tint fills the shape only: the transparent ground stays transparent.
    EXPECT_EQ(tintedSvg.toImage().pixelColor(1, 1).alpha(), 0);
}

TEST_F(IconCacheTest, AtPixelRatioTwoTwiceThePixelsRenderedOnce) {
    const QPixmap once = cache.pixmap(svg, QSize(24, 24), QColor(Qt::white), 2.0);
    const QPixmap again = cache.pixmap(svg, QSize(24, 24), QColor(Qt::white), 2.0);
    EXPECT_EQ(once.size(), QSize(48, 48));
    EXPECT_EQ(once.deviceIndependentSize(), QSizeF(24, 24));
    EXPECT_EQ(cache.renders(), 1);
    EXPECT_EQ(once.cacheKey(), again.cacheKey());
}

TEST_F(IconCacheTest, EachSizeTintAndRatioIsItsOwnRendering) {
    cache.pixmap(svg, QSize(24, 24), QColor(Qt::white), 1.0);
    cache.pixmap(svg, QSize(24, 24), QColor(Qt::red), 1.0);
    cache.pixmap(svg, QSize(24, 24), std::nullopt, 1.0);
    cache.pixmap(svg, QSize(32, 32), QColor(Qt::white), 1.0);
    cache.pixmap(svg, QSize(24, 24), QColor(Qt::white), 1.5);
    EXPECT_EQ(cache.renders(), 5);
    // A raster picture looks the same whatever the tint: one rendering.
    cache.pixmap(png, QSize(24, 24), QColor(Qt::white));
    cache.pixmap(png, QSize(24, 24), QColor(Qt::red));
    EXPECT_EQ(cache.renders(), 6);
}

TEST_F(IconCacheTest, APictureIsScaledToCoverItsBox) {
    // A wide box: the picture is scaled to the box's width (32 x 32) and cut top and
    // bottom, so the black square fills the box's height; fitted inside instead, it
    // would be a small square in the middle.
    for (const QString& path : {png, svg}) {
        const QImage wide = cache.pixmap(path, QSize(32, 8)).toImage();
        EXPECT_EQ(wide.pixelColor(16, 0).alpha(), 255) << path.toStdString();
        EXPECT_EQ(wide.pixelColor(16, 7).alpha(), 255) << path.toStdString();
        EXPECT_EQ(wide.pixelColor(2, 4).alpha(), 0) << path.toStdString();
    }
}

TEST_F(IconCacheTest, AMissingPictureGivesNothing) {
    EXPECT_TRUE(cache.pixmap(dir.filePath("none.svg"), QSize(16, 16)).isNull());
    EXPECT_TRUE(cache.pixmap(dir.filePath("none.png"), QSize(16, 16)).isNull());
    EXPECT_EQ(cache.renders(), 0);
}

}  // namespace
