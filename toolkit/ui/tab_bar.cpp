/*
 * Draws a row of equally wide text tabs with an indicator line, and turns a tap into a move of the
 * shared controller. The tap reaches animateTo by way of tabAt, and the controller's position
 * signal then schedules repaints. Painting works out the geometry afresh from the labels, the
 * width and the controller's position, so a resize needs no extra step.
 */
#include "toolkit/ui/tab_bar.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

#include "toolkit/ui/tab_controller.h"
#include "toolkit/ui/tap_recognizer.h"

namespace toolkit {

TabBar::TabBar(TabBarStyle style, QWidget* parent) : QWidget(parent), m_style(std::move(style)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(Qt::PointingHandCursor);
    auto* taps = new TapRecognizer(this);
    taps->onTap([this](QPoint at) {
        const int index = tabAt(at);
        if (index >= 0 && m_controller) m_controller->animateTo(index);
    });
}

void TabBar::setTabs(QStringList labels, TabController* controller) {
    m_labels = std::move(labels);
    // Without this, an earlier controller would go on repainting the bar.
    disconnect(m_positionConnection);
    m_controller = controller;
    if (controller)
        m_positionConnection =
            connect(controller, &TabController::positionChanged, this, qOverload<>(&QWidget::update));
    update();
}

// A tab's right edge is computed just as the next one's left edge, so rounding leaves no gap: 100
// pixels over 3 tabs give widths of 33, 33 and 34.
QRect TabBar::tabRect(int index) const {
    if (m_labels.isEmpty() || index < 0 || index >= m_labels.size()) return {};
    const int count = static_cast<int>(m_labels.size());
    const int left = width() * index / count;
    const int right = width() * (index + 1) / count;
    return QRect(left, 0, right - left, m_style.tabHeight);
}

QRectF TabBar::labelRect(int index) const {
    const QRect tab = tabRect(index);
    if (tab.isEmpty()) return {};
    const QFontMetricsF metrics(m_style.font);
    const double labelWidth = metrics.horizontalAdvance(m_labels[index]);
    const double labelHeight = tab.height() - m_style.bottomPadding;
    return QRectF(tab.left() + (tab.width() - labelWidth) / 2, tab.top(), labelWidth, labelHeight);
}

QRectF TabBar::indicatorRect() const {
    if (m_labels.isEmpty() || !m_controller) return {};
    const double position = m_controller->position();
    const int lower = static_cast<int>(std::floor(position));
    const int upper = std::min(lower + 1, static_cast<int>(m_labels.size()) - 1);
    const double t = position - lower;
    const QRectF a = labelRect(lower);
    const QRectF b = labelRect(upper);
    // Each edge moves on its own, so the line also changes length on the way. At position 0.25,
    // with labels from 20 to 60 and from 120 to 180 and an inset of 8, it runs from 53 to 82.
    const double left = a.left() + (b.left() - a.left()) * t + m_style.indicatorInset;
    const double right = a.right() + (b.right() - a.right()) * t - m_style.indicatorInset;
    const double top = m_style.tabHeight - m_style.indicatorThickness;
    return QRectF(left, top, std::max(0.0, right - left), m_style.indicatorThickness);
}

int TabBar::tabAt(QPoint at) const {
    for (int i = 0; i < m_labels.size(); ++i)
        if (tabRect(i).contains(at)) return i;
    return -1;
}

void TabBar::paintEvent(QPaintEvent*) {
    if (m_labels.isEmpty()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(m_style.font);
    // The colour changes halfway: position 0.4 still marks tab 0, 0.5 marks tab 1.
    const int selected = m_controller ? static_cast<int>(std::lround(m_controller->position())) : 0;
    for (int i = 0; i < m_labels.size(); ++i) {
        painter.setPen(i == selected ? m_style.selected : m_style.unselected);
        painter.drawText(labelRect(i), Qt::AlignCenter | Qt::TextSingleLine, m_labels[i]);
    }
    painter.fillRect(indicatorRect(), m_style.indicator);
}

}  // namespace toolkit
