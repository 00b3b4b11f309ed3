/*
 * Sizes and paints a one-line card holding a time and a note's text. The constructor fixes the
 * size from a text width such as measureText() gives, and paintEvent() draws the time first and
 * fits the text into what is left. Measuring and painting both use markBodyFont(), so they have to
 * keep sharing it for the width to fit.
 */
#include "pelk_video_paly/biz/note/widgets/note_mark_card.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

#include "pelk_video_paly/component/text_style.h"
#include "pelk_video_paly/utils/common_util.h"

namespace pelk {
namespace {

constexpr qreal kMarkCardRadius = 10;
constexpr qreal kMarkCardBorder = 0.8;
const QColor kMarkCardBackground(0x1E, 0x1F, 0x24, 0xF2);

QFont markTimeFont() {
    return textFont(11, 700);
}

QFont markBodyFont() {
    return textFont(12, 500);
}

QString markTimeText(const NoteTimeBlock& block) {
    return QString::fromStdString(CommonUtil::formatDuration(block.time)) + QStringLiteral(" -  ");
}

}  // namespace

NoteMarkCard::NoteMarkCard(NoteTimeBlock block, double textWidth, QWidget* parent)
    : QWidget(parent), m_block(std::move(block)) {
    setObjectName(QStringLiteral("noteMarkCard"));
    // Rounded up so that a fraction is not cut off: a text width of 100.3 gives 72 + 100.3 + 2 =
    // 174.3, hence 175 pixels. The widest measured text, 198, gives 272.
    setFixedSize(static_cast<int>(std::ceil(kChrome + textWidth + 2)), kHeight);
}

double NoteMarkCard::measureText(const std::string& text) {
    QTextLayout layout(QString::fromStdString(text), markBodyFont());
    layout.beginLayout();
    QTextLine first = layout.createLine();
    if (!first.isValid()) {
        // The layout has to be closed on this early return too.
        layout.endLayout();
        return 0;
    }
    // Longer text wraps at this width, so just the first line is measured. A word that cannot be
    // broken may still run over, which the std::min below caps.
    first.setLineWidth(kMaxTextWidth);
    layout.endLayout();
    return std::min(kMaxTextWidth, first.naturalTextWidth());
}

QString NoteMarkCard::line() const {
    return markTimeText(m_block) + QString::fromStdString(m_block.text);
}

void NoteMarkCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A pen is centred on its outline, so insetting by half of 0.8 keeps the whole border inside
    // the widget.
    const QRectF box = QRectF(rect()).adjusted(kMarkCardBorder / 2, kMarkCardBorder / 2, -kMarkCardBorder / 2,
                                               -kMarkCardBorder / 2);
    painter.setPen(QPen(QColor(255, 255, 255, 38), kMarkCardBorder));
    painter.setBrush(kMarkCardBackground);
    painter.drawRoundedRect(box, kMarkCardRadius, kMarkCardRadius);

    // One line: the time in its own style, then the text, elided at the right padding.
    const QRectF content = QRectF(rect()).adjusted(kPadding, 0, -kPadding, 0);
    const QString time = markTimeText(m_block);
    const QFontMetricsF timeMetrics(markTimeFont());
    // Capped at the content width, so the space left for the text can reach zero but not go
    // negative.
    const qreal timeWidth = std::min(content.width(), timeMetrics.horizontalAdvance(time));
    painter.setFont(markTimeFont());
    painter.setPen(QColor(255, 255, 255, 77));
    painter.drawText(QRectF(content.left(), content.top(), timeWidth, content.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, time);
    const QFontMetricsF bodyMetrics(markBodyFont());
    const qreal rest = content.width() - timeWidth;
    // simplified() turns line breaks and runs of spaces into single spaces, "a\n b" into "a b",
    // which keeps the text on one line. line() returns it without this step.
    const QString text =
        bodyMetrics.elidedText(QString::fromStdString(m_block.text).simplified(), Qt::ElideRight, rest);
    painter.setFont(markBodyFont());
    painter.setPen(Qt::white);
    painter.drawText(QRectF(content.left() + timeWidth, content.top(), rest, content.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, text);
}

}  // namespace pelk
