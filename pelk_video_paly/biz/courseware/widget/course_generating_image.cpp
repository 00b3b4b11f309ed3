/*
 * Draws a looping picture from a single animated number. The repeating tween m_cycle asks for a
 * repaint with each new value, and paintEvent reads that value back through phase() and derives
 * the moving parts from it. No other animation state is kept, so a repaint at any moment draws the
 * right frame.
 */
#include "pelk_video_paly/biz/courseware/widget/course_generating_image.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace pelk {

CourseGeneratingImage::CourseGeneratingImage(QWidget* parent) : QWidget(parent) {
    setFixedSize(kWidth, kHeight);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_cycle.onValue([this](double) { update(); });
    m_cycle.repeat();
}

void CourseGeneratingImage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double t = phase();
    // The slide.
    const QRectF slide(22, 18, 100, 72);
    QLinearGradient frame(slide.topLeft(), slide.bottomRight());
    frame.setColorAt(0, QColor(0x4F, 0x7C, 0xFF, 90));
    frame.setColorAt(1, QColor(0x8A, 0x5C, 0xFF, 90));
    painter.setPen(QPen(QBrush(frame), 1.5));
    painter.setBrush(QColor(255, 255, 255, 14));
    painter.drawRoundedRect(slide, 8, 8);
    // Three lines written one after the other through the cycle.
    const double widths[] = {64, 76, 48};
    for (int i = 0; i < 3; ++i) {
        const double share = std::clamp(t * 3 - i, 0.0, 1.0);
        const QRectF line(slide.left() + 14, slide.top() + 18 + i * 16, widths[i] * share, 6);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, 70 + 40 * i));
        painter.drawRoundedRect(line, 3, 3);
    }
    // The spark at the slide's top right corner grows and fades with the cycle.
    const double pulse = 0.5 + 0.5 * std::sin(t * 2 * M_PI);
    const QPointF centre(slide.right() - 2, slide.top() + 2);
    // pulse stays between 0 and 1, so the radius runs from 6 to 10 and the alpha below from 140 to
    // 250, within the limit of 255.
    const double r = 6 + 4 * pulse;
    QPainterPath star;
    star.moveTo(centre.x(), centre.y() - r);
    // The centre is the control point of all four curves, which bends the sides inwards and leaves
    // four sharp tips.
    star.quadTo(centre, QPointF(centre.x() + r, centre.y()));
    star.quadTo(centre, QPointF(centre.x(), centre.y() + r));
    star.quadTo(centre, QPointF(centre.x() - r, centre.y()));
    star.quadTo(centre, QPointF(centre.x(), centre.y() - r));
    painter.setBrush(QColor(0xB8, 0xA6, 0xFF, int(140 + 110 * pulse)));
    painter.drawPath(star);
}

}  // namespace pelk
