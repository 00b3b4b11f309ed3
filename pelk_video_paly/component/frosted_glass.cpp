/*
 * Builds a closed path with four independent corner radii and fills a see-through widget with it.
 * The paint step asks for the effective corners each time, so a radius set later takes effect with
 * the repaint it requests.
 */
#include "pelk_video_paly/component/frosted_glass.h"

#include <QPainter>
#include <QPainterPath>

namespace pelk {

QPainterPath roundedPath(const QRectF& r, const BorderRadius& radius) {
    QPainterPath path;
    path.moveTo(r.left() + radius.topLeft, r.top());
    path.lineTo(r.right() - radius.topRight, r.top());
    // Angles count counter-clockwise from three o'clock, so 90 with a sweep of -90 runs clockwise
    // from top to right. The box is two radii wide because arcTo takes the whole ellipse.
    path.arcTo(QRectF(r.right() - 2 * radius.topRight, r.top(), 2 * radius.topRight, 2 * radius.topRight), 90,
               -90);
    path.lineTo(r.right(), r.bottom() - radius.bottomRight);
    path.arcTo(QRectF(r.right() - 2 * radius.bottomRight, r.bottom() - 2 * radius.bottomRight,
                      2 * radius.bottomRight, 2 * radius.bottomRight),
               0, -90);
    path.lineTo(r.left() + radius.bottomLeft, r.bottom());
    path.arcTo(
        QRectF(r.left(), r.bottom() - 2 * radius.bottomLeft, 2 * radius.bottomLeft, 2 * radius.bottomLeft),
        270, -90);
    path.lineTo(r.left(), r.top() + radius.topLeft);
    path.arcTo(QRectF(r.left(), r.top(), 2 * radius.topLeft, 2 * radius.topLeft), 180, -90);
    path.closeSubpath();
    return path;
}

FrostedGlass::FrostedGlass(double radius, QWidget* parent) : QWidget(parent), m_radius(radius) {
    setAttribute(Qt::WA_TranslucentBackground);
}

void FrostedGlass::setBorderRadius(std::optional<BorderRadius> radius) {
    // An empty value goes back to the constructor's radius.
    m_borderRadius = radius;
    update();
}

void FrostedGlass::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = QColor::fromRgba(kFill);
    // Replaces the colour's full alpha.
    fill.setAlphaF(static_cast<float>(kFillOpacity));
    painter.fillPath(roundedPath(QRectF(rect()), corners()), fill);
}

}  // namespace pelk
