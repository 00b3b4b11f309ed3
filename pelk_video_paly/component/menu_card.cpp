/*
 * Lays out and paints the card behind a menu's rows; rowRect is the one source of row positions,
 * and rowAt tests those same rectangles, so painting and hit testing agree.
 */
#include "pelk_video_paly/component/menu_card.h"

#include <QPainter>

namespace pelk {

namespace {
const QColor kCardColor(0x2B, 0x2C, 0x31);
constexpr qreal kCardRadius = 8;
}  // namespace

MenuCard::MenuCard(QWidget* parent) : QWidget(parent) {}

void MenuCard::setRows(int width, int rows) {
    m_rows = rows;
    setFixedSize(width, rows * kRowHeight + 2 * kPadding);
}

QRect MenuCard::rowRect(int index) const {
    // With a padding of 4, row 1 covers y 40 to 75, and y 2 belongs to no row.
    return {kPadding, kPadding + index * kRowHeight, width() - 2 * kPadding, kRowHeight};
}

int MenuCard::rowAt(QPoint at) const {
    for (int i = 0; i < m_rows; ++i) {
        if (rowRect(i).contains(at)) return i;
    }
    return -1;
}

void MenuCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kCardColor);
    painter.drawRoundedRect(QRectF(rect()), kCardRadius, kCardRadius);
}

}  // namespace pelk
