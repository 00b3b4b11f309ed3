/*
 * Draws an image that keeps turning: a repeating tween requests a repaint at each value, and
 * paintEvent reads that value back as the angle.
 */
#include "pelk_video_paly/biz/courseware/widget/rotate_loading/rotate_loading_image.h"

#include <QPainter>

#include "pelk_video_paly/component/asset_path.h"

namespace pelk {

RotateLoadingImage::RotateLoadingImage(const QString& image, QWidget* parent)
    : QWidget(parent), m_image(assetResource(image)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_turn.onValue([this](double) { update(); });
    m_turn.repeat();
}

QSize RotateLoadingImage::sizeHint() const {
    return m_image.deviceIndependentSize().toSize();
}

void RotateLoadingImage::paintEvent(QPaintEvent*) {
    if (m_image.isNull()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The origin moves to the widget's centre before rotating, so the image, drawn from minus half
    // its size, turns about its own middle. A turn of 0.25 gives 90 degrees.
    painter.translate(QRectF(rect()).center());
    painter.rotate(turn() * 360.0);
    const QSizeF size = m_image.deviceIndependentSize();
    painter.drawPixmap(QPointF(-size.width() / 2, -size.height() / 2), m_image);
}

}  // namespace pelk
