/*
 * Paints a translucent rounded card: a header row with a time and a headline, above a wrapped
 * summary. setContent() stores the texts and resizes the card from sizeHint(), which measures with
 * the same fonts and line breaking that paintEvent() uses. The two agree while the card keeps its
 * width of `kWidth`, because painting wraps to the actual width.
 */
#include "pelk_video_paly/component/slider/ai_section_card.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <cmath>

#include "pelk_video_paly/component/frosted_glass.h"
#include "pelk_video_paly/component/text_style.h"
#include "pelk_video_paly/utils/common_util.h"

namespace pelk {
namespace {

constexpr int kMarkWidth = 4;
constexpr int kMarkHeight = 2;
constexpr double kSummaryLineHeight = 1.6667;

// Sized in pixels: the time box is 32 px wide ("00:30"), 46 px past the first hour.
QFont timeFont() {
    QFont font = textFont(11, 700);
    font.setPixelSize(11);
    font.setFamilies({QStringLiteral("PingFang SC"), textFont(11).family()});
    return font;
}

QFont summaryFont() {
    return textFont(12);
}

// Works from the pixel size the font resolves to: 12 px gives 20, and 16 px gives 26.67, rounded
// to 27.
int summaryLineHeight() {
    return static_cast<int>(std::lround(QFontInfo(summaryFont()).pixelSize() * kSummaryLineHeight));
}

// The summary's lines in `width`, at most five, the last one cut with an ellipsis.
QStringList summaryLines(const QString& text, int width) {
    QStringList lines;
    QTextLayout layout(text, summaryFont());
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The line is laid out only when its width is set, so its length cannot be read before
        // this.
        line.setLineWidth(width);
        if (lines.size() == AiSectionCard::kMaxSummaryLines - 1) {
            // The last line takes all the text that is left, not just its own share, so that the
            // ellipsis appears when more would follow. Line breaks inside it collapse to single
            // spaces.
            const QString rest = text.mid(line.textStart());
            lines << QFontMetrics(summaryFont()).elidedText(rest.simplified(), Qt::ElideRight, width);
            break;
        }
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

}  // namespace

AiSectionCard::AiSectionCard(QWidget* parent) : QWidget(parent) {
    // The pointer reaches what lies under the card, so the card cannot take a hover away from it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void AiSectionCard::setContent(std::int64_t seconds, const QString& headline, const QString& summary) {
    m_seconds = seconds;
    m_time = QString::fromStdString(CommonUtil::formatDuration(seconds));
    m_headline = headline;
    m_summary = summary;
    // Comes after the fields are stored, because the summary's line count decides the height. The
    // update() is still needed: a resize to the same size repaints nothing.
    resize(sizeHint());
    update();
}

int AiSectionCard::headerHeight() const {
    return std::max(QFontMetrics(timeFont()).height(), QFontMetrics(textFont(11, 500)).height());
}

int AiSectionCard::summaryHeight() const {
    const auto lines = summaryLines(m_summary, kWidth - 2 * kPaddingX);
    // An empty summary still gets the height of one line.
    return static_cast<int>(std::max<qsizetype>(1, lines.size())) * summaryLineHeight();
}

QSize AiSectionCard::sizeHint() const {
    return {kWidth, 2 * kPaddingY + headerHeight() + kGap + summaryHeight()};
}

void AiSectionCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor glass = QColor::fromRgba(FrostedGlass::kFill);
    glass.setAlphaF(static_cast<float>(FrostedGlass::kFillOpacity));
    painter.fillPath(roundedPath(QRectF(rect()), BorderRadius::all(kRadius)), glass);

    const int inner = width() - 2 * kPaddingX;
    const int header = headerHeight();
    int x = kPaddingX;
    painter.setFont(timeFont());
    painter.setPen(QColor(255, 255, 255, 77));
    painter.drawText(QRect(x, kPaddingY, timeBoxWidth(), header), Qt::AlignLeft | Qt::AlignVCenter, m_time);
    x += timeBoxWidth() + 2;
    painter.fillRect(QRect(x, kPaddingY + header / 2 - kMarkHeight / 2 + 1, kMarkWidth, kMarkHeight),
                     QColor(255, 255, 255, 77));
    x += kMarkWidth + 5;
    const QFont headlineFont = textFont(11, 500);
    painter.setFont(headlineFont);
    painter.setPen(QColor(255, 255, 255, 204));
    // In a 400 px card the headline starts at x = 59 (16 + 32 + 2 + 4 + 5) and gets 325 px, or 311
    // px with the wider time box.
    const int headlineWidth = std::max(0, kPaddingX + inner - x);
    painter.drawText(QRect(x, kPaddingY, headlineWidth, header), Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(headlineFont).elidedText(m_headline, Qt::ElideRight, headlineWidth));

    painter.setFont(summaryFont());
    painter.setPen(Qt::white);
    int y = kPaddingY + header + kGap;
    const int lineHeight = summaryLineHeight();
    for (const QString& line : summaryLines(m_summary, inner)) {
        painter.drawText(QRect(kPaddingX, y, inner, lineHeight), Qt::AlignLeft | Qt::AlignVCenter, line);
        y += lineHeight;
    }
}

}  // namespace pelk
