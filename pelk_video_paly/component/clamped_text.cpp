/*
 * Wraps text to the widget's width and paints the resulting lines from the top. paintEvent asks
 * lines() for a fresh layout at each repaint, so nothing cached has to be renewed when the width,
 * text or colour changes.
 */
#include "pelk_video_paly/component/clamped_text.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>

namespace pelk {

ClampedText::ClampedText(const QFont& font, const QColor& color, int maxLines, QWidget* parent)
    : QWidget(parent), m_font(font), m_color(color), m_maxLines(std::max(1, maxLines)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ClampedText::setText(const QString& text) {
    if (text == m_text) return;
    m_text = text;
    updateGeometry();
    update();
}

void ClampedText::setColor(const QColor& color) {
    if (color == m_color) return;
    m_color = color;
    update();
}

QStringList ClampedText::lines() const {
    QStringList out;
    if (m_text.isEmpty() || width() <= 0) return out;
    QTextLayout layout(m_text, m_font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (int n = 0; n < m_maxLines; ++n) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        // The width must be set before the length is read, because it decides how many characters
        // the line takes.
        line.setLineWidth(width());
        const bool last = n == m_maxLines - 1;
        const int end = line.textStart() + line.textLength();
        // With two lines allowed and 30 characters, a second line covering characters 12 to 21
        // ends at 22, so everything from 12 on is elided to fit the width.
        if (last && end < m_text.size()) {
            // The rest of the text on one line, cut with "…".
            const QString rest = m_text.mid(line.textStart());
            out << QFontMetrics(m_font).elidedText(rest, Qt::ElideRight, width());
        } else {
            out << m_text.mid(line.textStart(), line.textLength());
        }
    }
    layout.endLayout();
    return out;
}

int ClampedText::maxHeight() const {
    return QFontMetrics(m_font).lineSpacing() * m_maxLines;
}

QSize ClampedText::sizeHint() const {
    // Measures the text as one unwrapped line; maxHeight gives the height for the wrapped form.
    return {QFontMetrics(m_font).horizontalAdvance(m_text), QFontMetrics(m_font).lineSpacing()};
}

void ClampedText::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(m_font);
    painter.setPen(m_color);
    const QFontMetrics metrics(m_font);
    // drawText takes the baseline, so the first line starts one ascent below the top edge.
    int y = metrics.ascent();
    for (const auto& line : lines()) {
        painter.drawText(0, y, line);
        y += metrics.lineSpacing();
    }
}

}  // namespace pelk
