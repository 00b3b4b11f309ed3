/*
 * Paints the shade from a cached pixmap one pixel wide. Painting builds the pixmap when it is null
 * and stretches it with the current opacity; a resize empties it, so the next paint makes one for
 * the new height.
 */
#include "pelk_video_paly/widgets/video_paly/header/header_shade.h"

#include <QLinearGradient>
#include <QPainter>

namespace pelk {

HeaderShade::HeaderShade(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
}

void HeaderShade::setOpacity(double opacity) {
    if (opacity == m_opacity) return;
    m_opacity = opacity;
    update();
}

void HeaderShade::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_gradient = QPixmap();
}

void HeaderShade::paintEvent(QPaintEvent*) {
    if (m_opacity <= 0.0 || width() <= 0 || height() <= 0) return;
    // The pixmap is built in device pixels: a height of 80 at a ratio of 1.5 gives 120 rows.
    const qreal ratio = devicePixelRatioF();
    if (m_gradient.isNull()) {
        // One column stretched over the width: the gradient is vertical.
        m_gradient = QPixmap(QSize(1, qRound(height() * ratio)));
        m_gradient.fill(Qt::transparent);
        QPainter column(&m_gradient);
        QLinearGradient gradient(0, 0, 0, m_gradient.height());
        gradient.setColorAt(0, QColor(0, 0, 0, 0x80));
        gradient.setColorAt(1, QColor(0, 0, 0, 0));
        column.fillRect(m_gradient.rect(), gradient);
    }
    QPainter painter(this);
    painter.setOpacity(m_opacity);
    painter.drawPixmap(rect(), m_gradient);
}

}  // namespace pelk
