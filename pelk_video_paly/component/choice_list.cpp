/*
 * Draws a column of choice rows and turns a tap into a row index. setRows stores the rows and
 * refits the widget when their number changes, and rowRect derives a row's position by adding up
 * the heights above it. Painting and tap detection both build on rowRect, so the boxes and the tap
 * areas stay aligned.
 */
#include "pelk_video_paly/component/choice_list.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

#include "pelk_video_paly/component/text_style.h"
#include "toolkit/ui/tap_recognizer.h"

namespace pelk {

void paintSelectedRowBackground(QPainter& painter, const QRectF& box, double opacity) {
    QColor fill(Qt::white);
    fill.setAlphaF(static_cast<float>(opacity));
    QPainterPath path;
    path.addRoundedRect(box, kSelectedRowRadius, kSelectedRowRadius);
    painter.fillPath(path, fill);
}

ChoiceList::ChoiceList(const ChoiceListStyle& style, QWidget* parent)
    : QWidget(parent),
      m_style(style),
      m_font(style.textPixels > 0 ? pixelTextFont(style.textPixels) : textFont(style.textPoints)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(Qt::PointingHandCursor);
    // There are no rows yet, so the height is 0 until setRows brings some.
    setFixedSize(sizeHint());
    auto* taps = new toolkit::TapRecognizer(this);
    taps->onTap([this](QPoint at) {
        const int row = rowAt(at);
        if (row >= 0 && m_onTap) m_onTap(row);
    });
}

void ChoiceList::setRows(std::vector<ChoiceRow> rows) {
    if (rows == m_rows) return;
    const bool resized = rows.size() != m_rows.size();
    m_rows = std::move(rows);
    if (resized) {
        setFixedSize(sizeHint());
        updateGeometry();
    }
    update();
}

// With 40 px rows and an extraBottom of 10 on row 0, row 0 spans y 0 to 50 and row 1 starts at 50.
QRect ChoiceList::rowRect(int index) const {
    int y = 0;
    for (int i = 0; i < index && i < static_cast<int>(m_rows.size()); ++i)
        y += m_style.rowHeight + m_rows[static_cast<std::size_t>(i)].extraBottom;
    const int extra =
        index < static_cast<int>(m_rows.size()) ? m_rows[static_cast<std::size_t>(index)].extraBottom : 0;
    return {0, y, width(), m_style.rowHeight + extra};
}

QRect ChoiceList::boxRect(int index) const {
    const QRect row = rowRect(index);
    return m_style.box.translated(0, row.top());
}

int ChoiceList::rowAt(QPoint point) const {
    // The whole row counts, including the space around its box, so a tap between two boxes still
    // picks a row.
    for (int i = 0; i < static_cast<int>(m_rows.size()); ++i)
        if (rowRect(i).contains(point)) return i;
    return -1;
}

QSize ChoiceList::sizeHint() const {
    int height = 0;
    for (const auto& row : m_rows) height += m_style.rowHeight + row.extraBottom;
    // The left margin is counted twice to centre the box: 6 * 2 + 88 gives a width of 100 in the
    // default style.
    return {m_style.box.left() * 2 + m_style.box.width(), height};
}

void ChoiceList::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(m_font);
    for (int i = 0; i < static_cast<int>(m_rows.size()); ++i) {
        const QRect box = boxRect(i);
        if (!box.intersects(event->rect())) continue;
        const ChoiceRow& row = m_rows[static_cast<std::size_t>(i)];
        if (row.selected)
            paintSelectedRowBackground(painter,
                                       QRectF(box.left(), box.top(), box.width(), m_style.selectedHeight),
                                       m_style.selectedOpacity);
        painter.setPen(row.color);
        // TextDontClip lets a text larger than its box run over the edges instead of being cut.
        painter.drawText(box, Qt::AlignCenter | Qt::TextDontClip, row.text);
    }
}

}  // namespace pelk
