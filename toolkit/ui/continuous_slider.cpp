/*
 * Turns pointer and key input into a value within a range and paints that value as a track with a
 * thumb. Mouse positions become values through valueAt(), and both mouse and keys go through
 * report(), which stores the value with setValue() and then tells the owner. Painting runs the
 * other way, from the value through fraction() to a length along the track. Hover and press flags
 * select the look that is drawn, so the handlers that change them ask for a repaint.
 */
#include "toolkit/ui/continuous_slider.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <algorithm>

namespace toolkit {

ContinuousSlider::ContinuousSlider(Qt::Orientation orientation, QWidget* parent)
    : QWidget(parent), m_orientation(orientation) {
    setFocusPolicy(Qt::NoFocus);
}

void ContinuousSlider::setRange(double minimum, double maximum) {
    m_min = minimum;
    // A maximum below the minimum collapses the range to the minimum, which keeps the bounds
    // ordered as std::clamp requires.
    m_max = std::max(minimum, maximum);
    // Pulls the current value into the new range: 0.8 becomes 0.5 after setRange(0, 0.5).
    setValue(m_value);
}

void ContinuousSlider::setValue(double value) {
    const double clamped = std::clamp(value, m_min, m_max);
    if (clamped == m_value) return;
    m_value = clamped;
    update();
}

void ContinuousSlider::setStyle(const SliderStyle& style) {
    m_style = style;
    // sizeHint() is computed from the style, so layouts have to ask for it again.
    updateGeometry();
    update();
}

void ContinuousSlider::setHoverOverride(std::optional<bool> hovered) {
    m_hoverOverride = hovered;
    update();
}

void ContinuousSlider::setKeyboardFocusable(bool focusable) {
    // Tab or a programmatic focus only: a click never takes the keys from the video.
    setFocusPolicy(focusable ? Qt::TabFocus : Qt::NoFocus);
    if (!focusable && hasFocus()) clearFocus();
}

const SliderLook& ContinuousSlider::currentLook() const {
    // A press wins over hover and over the override, so a drag that leaves the widget keeps the
    // pressed look.
    if (m_pressed) return m_style.pressed;
    return m_hoverOverride.value_or(m_hovered) ? m_style.hovered : m_style.idle;
}

double ContinuousSlider::fraction() const {
    return m_max > m_min ? (m_value - m_min) / (m_max - m_min) : 0.0;
}

double ContinuousSlider::valueAt(QPointF point) const {
    double f = 0.0;
    // Widget y grows downwards, so the vertical case is inverted: at height 200, y = 50 gives
    // 0.75. A drag past the edge gives a fraction outside 0..1, which the clamp below brings back
    // to the nearer end.
    if (m_orientation == Qt::Horizontal)
        f = width() > 0 ? point.x() / width() : 0.0;
    else
        f = height() > 0 ? 1.0 - point.y() / height() : 0.0;
    return m_min + std::clamp(f, 0.0, 1.0) * (m_max - m_min);
}

QSize ContinuousSlider::sizeHint() const {
    const auto extent = [](const SliderLook& l) {
        return std::max({l.trackHeight, 2 * l.thumbRadius, 2 * l.overlayRadius});
    };
    // The largest of the three looks, so that hovering or pressing does not change the size asked
    // for.
    const int thickness =
        qCeil(std::max({extent(m_style.idle), extent(m_style.hovered), extent(m_style.pressed)}));
    return m_orientation == Qt::Horizontal ? QSize(200, thickness) : QSize(thickness, 200);
}

void ContinuousSlider::paintEvent(QPaintEvent*) {
    const SliderLook& look = currentLook();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const bool horizontal = m_orientation == Qt::Horizontal;
    const qreal length = horizontal ? width() : height();
    const qreal across = horizontal ? height() : width();
    const qreal h = look.trackHeight;
    const qreal at = fraction() * length;
    // The track spans the whole length: no room is kept at the ends for the thumb.
    auto band = [&](qreal from, qreal to) {
        // Both ends are measured from the minimum end. For a vertical slider 200 long, band(0, 50)
        // starts at y = 150 and is 50 high.
        return horizontal ? QRectF(from, (across - h) / 2, to - from, h)
                          : QRectF((across - h) / 2, length - to, h, to - from);
    };
    QPainterPath track;
    track.addRoundedRect(band(0, length), h / 2, h / 2);
    painter.fillPath(track, look.inactive);
    if (at > 0) {
        // The played part is cut from the same rounded track: as high as the rest, with
        // a straight end at the value.
        painter.save();
        painter.setClipPath(track);
        painter.fillRect(band(0, at), look.active);
        painter.restore();
    }
    // The thumb stays whole inside the slider at either end; the played part does not move.
    const qreal thumbAt =
        std::clamp(at, look.thumbRadius, std::max(look.thumbRadius, length - look.thumbRadius));
    // With length 200 and thumb radius 6, the minimum gives thumbAt = 6, which a vertical slider
    // draws at y = 194.
    const QPointF centre = horizontal ? QPointF(thumbAt, across / 2) : QPointF(across / 2, length - thumbAt);
    if (m_pressed && look.overlayRadius > 0) {
        painter.setBrush(look.overlay);
        painter.drawEllipse(centre, look.overlayRadius, look.overlayRadius);
    }
    if (look.thumbRadius > 0) {
        painter.setBrush(look.thumb);
        painter.drawEllipse(centre, look.thumbRadius, look.thumbRadius);
    }
}

void ContinuousSlider::report(double value) {
    setValue(value);
    // The handler gets the clamped m_value rather than the argument, and is called even when
    // setValue() found nothing to change.
    if (m_onChanged) m_onChanged(m_value);
}

void ContinuousSlider::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_pressed = true;
    const double v = valueAt(event->position());
    // Runs before report(), so value() still returns the value from before the press while the
    // handler gets the new one.
    if (m_onChangeStart) m_onChangeStart(v);
    report(v);
    update();
}

void ContinuousSlider::mouseMoveEvent(QMouseEvent* event) {
    if (!m_pressed) {
        // Hover moves belong to whoever tracks the pointer around the slider.
        event->ignore();
        return;
    }
    const double v = valueAt(event->position());
    if (v != m_value) report(v);
}

void ContinuousSlider::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_pressed) {
        event->ignore();
        return;
    }
    // Cleared first, so isPressed() is already false inside the end handler.
    m_pressed = false;
    update();
    if (m_onChangeEnd) m_onChangeEnd(m_value);
}

void ContinuousSlider::keyPressEvent(QKeyEvent* event) {
    const double step = m_keyStep.value_or((m_max - m_min) / 100.0);
    double v = m_value;
    switch (event->key()) {
        case Qt::Key_Left:
        case Qt::Key_Down:
            v -= step;
            break;
        case Qt::Key_Right:
        case Qt::Key_Up:
            v += step;
            break;
        default:
            // The base class ignores keys it has no use for, which lets them travel on to the
            // parent.
            QWidget::keyPressEvent(event);
            return;
    }
    report(v);
    if (m_onChangeEnd) m_onChangeEnd(m_value);
}

void ContinuousSlider::enterEvent(QEnterEvent* event) {
    m_hovered = true;
    update();
    QWidget::enterEvent(event);
}

void ContinuousSlider::leaveEvent(QEvent* event) {
    m_hovered = false;
    update();
    QWidget::leaveEvent(event);
}

}  // namespace toolkit
