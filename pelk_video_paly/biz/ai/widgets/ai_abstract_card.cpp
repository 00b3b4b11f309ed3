/*
 * Draws a text on a rounded card and works out how tall the card must be for it. Height and
 * painting wrap the text with the same helper, font and padded width, so the lines counted for the
 * height are the lines that get drawn. Whether the text is cut is not stored here: the expand
 * button holds that state and the card asks it each time. A changed text requests new geometry,
 * and a resize puts the button back in its corner.
 */
#include "pelk_video_paly/biz/ai/widgets/ai_abstract_card.h"

#include <QPainter>
#include <QTextLayout>

#include "pelk_video_paly/biz/ai/widgets/ai_section_parts.h"
#include "pelk_video_paly/component/text_style.h"

namespace pelk {

namespace {
const QColor kAbstractCardColor(255, 255, 255, 13);
const QColor kAbstractTextColor(255, 255, 255, 204);
// The card's own colour over the panel: the expand button fades into it.
const QColor kAbstractCardOnPanel(0x2B, 0x2C, 0x31);

// Lays the text out at `width`; `maxLines` 0 means no cap.
int layoutAbstractLines(QTextLayout& layout, int width) {
    QTextOption option(Qt::AlignLeft);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int lines = 0;
    // createLine turns invalid once the text is used up. The width must be set before the next
    // call, since it decides where the next line starts.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, lines * AiAbstractCard::kLineHeight));
        ++lines;
    }
    layout.endLayout();
    return lines;
}
}  // namespace

AiAbstractCard::AiAbstractCard(std::function<void(bool)> onExpand, QWidget* parent)
    : QWidget(parent), m_expand(new AiExpandBtn(std::move(onExpand), this)) {
    setFont(pixelTextFont(14));
    m_expand->setBackground(kAbstractCardOnPanel);
}

void AiAbstractCard::setText(const QString& text) {
    if (text == m_text) return;
    m_text = text;
    updateGeometry();
    update();
}

bool AiAbstractCard::expanded() const {
    return m_expand->expanded();
}

int AiAbstractCard::lineCount(int width) const {
    QTextLayout layout(m_text, font());
    return layoutAbstractLines(layout, std::max(1, width - 2 * kPadding));
}

int AiAbstractCard::shownLines(int width) const {
    // Empty text still takes one row. Five wrapped lines give 3 while collapsed and 5 while
    // expanded.
    const int lines = std::max(1, lineCount(width));
    return expanded() ? lines : std::min(lines, kCollapsedLines);
}

int AiAbstractCard::textBottom() const {
    return kPadding + shownLines(width()) * kLineHeight;
}

int AiAbstractCard::heightForWidth(int width) const {
    // Collapsed with three lines or more, this comes to 12 + 3 * 22 + 12 = 90 pixels.
    const int text = kPadding + shownLines(width) * kLineHeight;
    // Expanded, the button gets a line of its own below the text.
    return text + (expanded() ? AiExpandBtn::kHeight : 0) + kPadding;
}

void AiAbstractCard::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeButton();
}

void AiAbstractCard::placeButton() {
    m_expand->move(width() - kPadding - AiExpandBtn::kWidth, height() - kPadding - AiExpandBtn::kHeight);
    m_expand->raise();
}

void AiAbstractCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kAbstractCardColor);
    painter.drawRoundedRect(rect(), 8, 8);

    const int textWidth = std::max(1, width() - 2 * kPadding);
    QTextLayout layout(m_text, font());
    const int lines = layoutAbstractLines(layout, textWidth);
    const int shown = expanded() ? lines : std::min(lines, kCollapsedLines);
    painter.setPen(kAbstractTextColor);
    const QFontMetricsF metrics(font());
    // Centres the font's own height in the 22 pixel row: a font 16 high starts 3 pixels down.
    const double lead = (kLineHeight - metrics.height()) / 2;
    for (int i = 0; i < shown; ++i) {
        const QTextLine line = layout.lineAt(i);
        const QPointF at(kPadding, kPadding + i * kLineHeight + lead);
        if (i == shown - 1 && shown < lines) {
            // The last shown line ends in an ellipsis when the text goes on.
            const QString rest = m_text.mid(line.textStart());
            painter.drawText(QRectF(at, QSizeF(textWidth, metrics.height())), Qt::AlignLeft | Qt::AlignTop,
                             metrics.elidedText(rest, Qt::ElideRight, textWidth));
        } else {
            // draw adds the line's own position to the point it is given, so y is taken off to
            // keep the row offset from counting twice.
            line.draw(&painter, QPointF(at.x(), at.y() - line.y()));
        }
    }
}

}  // namespace pelk
