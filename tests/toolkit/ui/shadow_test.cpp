/*
 * Paints shadows into a transparent image to check their alpha at chosen points, and counts how
 * many have been prepared for reuse.
 */
#include "toolkit/ui/shadow.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

using toolkit::ShadowStyle;

namespace {

QImage shadowed(const ShadowStyle& style, qreal ratio = 1.0) {
    QImage image(QSize(200, 200) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    // A new QImage holds undefined pixels, and alpha must be 0 wherever no shadow falls.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    toolkit::paintShadow(painter, QRectF(50, 50, 100, 60), 12, style);
    return image;
}

TEST(Shadow, IsSoftAroundTheRectangleAndShiftedByItsOffset) {
    const ShadowStyle style{QColor(0, 0, 0, 200), QPointF(0, 4), 16};
    const QImage image = shadowed(style);
    // With the offset the shadow's rectangle spans y 54 to 114, so y = 84 is its middle, where the
    // colour's full alpha of 200 is due.
    const int inside = image.pixelColor(100, 84).alpha();
    const int nearEdge = image.pixelColor(100, 117).alpha();  // just below the bottom edge
    const int further = image.pixelColor(100, 126).alpha();
    EXPECT_NEAR(inside, 200, 2);
    EXPECT_GT(nearEdge, further);
    EXPECT_GT(further, 0);
    EXPECT_EQ(image.pixelColor(100, 140).alpha(), 0);  // beyond offset plus blur
    // The offset moves it down: the top edge's fade starts lower than the bottom's ends.
    EXPECT_LT(image.pixelColor(100, 45).alpha(), image.pixelColor(100, 118).alpha());
}

TEST(Shadow, IsPreparedOncePerStyleRadiusAndRatio) {
    const ShadowStyle style{QColor(6, 10, 38, 10), QPointF(0, 4), 48};
    // The count outlives a single test, so only its growth is compared. The radius stays 12
    // throughout.
    const std::size_t before = toolkit::preparedShadowCount();
    shadowed(style);
    shadowed(style);
    EXPECT_EQ(toolkit::preparedShadowCount(), before + 1);
    shadowed(style, 2.0);
    EXPECT_EQ(toolkit::preparedShadowCount(), before + 2);
}

}  // namespace
