/*
 * Draws a seek slider and turns pointer positions into values. The setters and the press and
 * release handlers go through rebuild, which makes a new painter and asks for a repaint only if it
 * differs from the last. Dragging reports values through onChanged but does not move the thumb by
 * itself: the owner has to answer with setValue.
 */
#include "vell_video_plugin/component/slider/progress_slider_bar.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <functional>

namespace vell {

namespace {

// The running seed feeds into each step, so order matters: swapping two different colours normally
// gives another hash.
void mixSliderHash(std::size_t& seed, std::size_t value) {
    seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

}  // namespace

std::size_t SliderColors::hash() const {
    std::size_t seed = 0;
    for (const auto& c : {playedColor, bufferedColor, thumbColor, trackColor}) mixSliderHash(seed, c.rgba());
    return seed;
}

std::size_t ProgressSliderPainter::hash() const {
    std::size_t seed = colors.hash();
    mixSliderHash(seed, std::hash<bool>{}(dragging));
    mixSliderHash(seed, std::hash<double>{}(fraction));
    return seed;
}

// On a 200 by 20 surface at fraction 0.5, cy is 10, the track runs from y 8 to 12, the played part
// ends at x 100 and the thumb centre is at 106. At fraction 1 the centre stops at 194, so the
// thumb of radius 6 ends at the right edge. Radii are capped at half the height to stay inside a
// low slider.
ProgressSliderPainter::Geometry ProgressSliderPainter::geometry(const QSizeF& size) const {
    Geometry g;
    const double w = size.width();
    const double cy = size.height() / 2.0;
    const double t = std::min(cy, 2.0);
    g.cornerRadius = std::min(cy, 4.0);
    g.track = QRectF(QPointF(0, cy - t), QPointF(w, cy + t));
    const double played = fraction * w;
    g.played = QRectF(QPointF(0, cy - t), QPointF(played, cy + t));
    g.thumbCentre = QPointF(std::min(played + 6.0, w - 6.0), cy);
    g.haloRadius = std::min(cy, dragging ? 10.0 : 8.0);
    g.thumbRadius = std::min(cy, dragging ? 8.0 : 6.0);
    return g;
}

ProgressSliderBar::ProgressSliderBar(QWidget* parent) : QWidget(parent) {
    // Its drags are its own: the gesture layer beneath leaves them alone.
    setProperty("kitGestureOpaque", true);
    rebuild();
}

void ProgressSliderBar::setValue(double value) {
    m_value = value;
    rebuild();
}

void ProgressSliderBar::setMax(double max) {
    m_max = max;
    rebuild();
}

void ProgressSliderBar::setColors(const SliderColors& colors) {
    m_colors = colors;
    rebuild();
}

void ProgressSliderBar::rebuild() {
    // A value of 30 with a maximum of 120 gives 0.25. An empty range gives 0 instead of a division
    // by zero.
    ProgressSliderPainter next{m_max - m_min != 0 ? m_value / (m_max - m_min) : 0.0, m_dragging, m_colors};
    if (next == m_painter) return;
    m_painter = next;
    ++m_repaintRequests;
    update();
}

// With a width of 204 the inner width is 200, so x 52 is a fraction of 0.25, or 30 when the
// maximum is 120. Positions in the margins or outside clamp to the ends, and a slider no wider
// than its margins gives the minimum.
double ProgressSliderBar::valueAt(double x) const {
    const double inner = width() - 2.0 * kMargin;
    const double fraction = inner > 0 ? std::clamp((x - kMargin) / inner, 0.0, 1.0) : 0.0;
    return fraction * (m_max - m_min) + m_min;
}

void ProgressSliderBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // Shifts the origin past the left margin, matching the reduced width given to geometry.
    p.translate(kMargin, 0);
    const auto g = m_painter.geometry(QSizeF(width() - 2.0 * kMargin, height()));
    p.setBrush(m_painter.colors.trackColor);
    p.drawRoundedRect(g.track, g.cornerRadius, g.cornerRadius);
    p.setBrush(m_painter.colors.playedColor);
    p.drawRoundedRect(g.played, g.cornerRadius, g.cornerRadius);
    QColor halo = m_painter.colors.thumbColor;
    halo.setAlpha(1);
    p.setBrush(halo);
    p.drawEllipse(g.thumbCentre, g.haloRadius, g.haloRadius);
    p.setBrush(m_painter.colors.thumbColor);
    p.drawEllipse(g.thumbCentre, g.thumbRadius, g.thumbRadius);
}

void ProgressSliderBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    m_dragging = true;
    m_dragValue = m_value;
    // Shows the pressed look even if the owner never changes the value.
    rebuild();
    m_dragValue = valueAt(event->position().x());
    if (onChanged) onChanged(*m_dragValue);
}

void ProgressSliderBar::mouseMoveEvent(QMouseEvent* event) {
    if (!m_dragging) return QWidget::mouseMoveEvent(event);
    m_dragValue = valueAt(event->position().x());
    if (onChanged) onChanged(*m_dragValue);
}

void ProgressSliderBar::mouseReleaseEvent(QMouseEvent* event) {
    // Releasing another button leaves the drag running.
    if (!m_dragging || event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
    m_dragging = false;
    rebuild();
    // The drag is already over here, so the callback sees isDragging as false. It gets the value
    // of the last press or move; the release position is not read.
    if (onChangeEnd) onChangeEnd(m_dragValue.value_or(m_value));
}

}  // namespace vell
