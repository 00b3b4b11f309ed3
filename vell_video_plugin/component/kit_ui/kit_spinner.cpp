/*
 * Paints a three-quarter ring whose start angle follows a tween that repeats from show to hide,
 * with optional text on top.
 */
#include "vell_video_plugin/component/kit_ui/kit_spinner.h"

#include <QPainter>

namespace vell {

KitSpinner::KitSpinner(QWidget* parent) : QWidget(parent) {
    setFixedSize(40, 40);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_turn.onValue([this](double) { update(); });
}

void KitSpinner::setText(const QString& text) {
    if (text == m_text) return;
    m_text = text;
    update();
}

void KitSpinner::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_turn.repeat();
}

void KitSpinner::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    m_turn.stop();
}

void KitSpinner::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
    // Inset by half the 4 px pen so the stroke is not cut off at the edge.
    const QRectF ring = QRectF(rect()).adjusted(2, 2, -2, -2);
    // Qt counts arcs in sixteenths of a degree, counterclockwise; the minus turns it clockwise. A
    // tween value of 0.25 gives −1440, a quarter turn.
    const int start = static_cast<int>(-m_turn.value() * 360 * 16);
    p.drawArc(ring, start, 270 * 16);
    if (m_text.isEmpty()) return;
    QFont font = p.font();
    font.setPixelSize(14);
    p.setFont(font);
    p.drawText(rect(), Qt::AlignCenter, m_text);
}

}  // namespace vell
