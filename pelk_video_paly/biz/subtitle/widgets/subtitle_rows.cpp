/*
 * Implements the clickable rows of the subtitle pop-up. The base row turns a press and release
 * into one call of the tap handler, which the two derived rows only pass on; they add the
 * painting. Both paint the selected background first and then place their texts and icons along
 * the same 32 px line. The arrow row fixes its width when built, the label row only its height.
 */
#include "pelk_video_paly/biz/subtitle/widgets/subtitle_rows.h"

#include <QMouseEvent>
#include <QPainter>

#include "pelk_video_paly/component/asset_path.h"
#include "pelk_video_paly/component/choice_list.h"
#include "pelk_video_paly/component/text_style.h"
#include "pelk_video_paly/utils/text_fit.h"
#include "toolkit/ui/icon_cache.h"

namespace pelk {
namespace {

constexpr int kRowArrowSize = 16;
constexpr int kRowSideMargin = 10;
constexpr int kLabelGap = 4;
constexpr int kTagGap = 6;
constexpr int kStatusRightMargin = 16;
const QString kArrowIcon = QStringLiteral("assets/images/video_player/video_play_right_enter.svg");

}  // namespace

SubtitleRow::SubtitleRow(std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), m_onTap(std::move(onTap)) {
    setCursor(Qt::PointingHandCursor);
}

// A press of another button while the left one is held clears the flag, so the left release that
// follows is no tap.
void SubtitleRow::mousePressEvent(QMouseEvent* event) {
    m_pressed = event->button() == Qt::LeftButton;
}

void SubtitleRow::mouseReleaseEvent(QMouseEvent* event) {
    // Qt delivers the release to the widget that got the press even if the cursor has left it, so
    // the position has to be checked.
    const bool tapped =
        m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    // The handler may rebuild the pop-up that holds this row.
    if (tapped && m_onTap) {
        // The copy keeps the closure alive while it runs, even if the call deletes this row and
        // m_onTap with it. Nothing after the call may touch a member.
        const auto handler = m_onTap;
        handler();
    }
}

void SubtitleRow::paintSelected(QPainter& painter) const {
    paintSelectedRowBackground(painter, QRectF(0, kLineTop, width(), kLineHeight), kLabelItemSelectedOpacity);
}

// A row 216 px wide leaves the title 216 - 20 = 196 px, or 180 px when the arrow needs 16 more.
SubtitleListArrowItem::SubtitleListArrowItem(const QString& title, int width, bool selected,
                                             const std::optional<QString>& label, bool showArrow,
                                             std::function<void()> onTap, QWidget* parent)
    : SubtitleRow(std::move(onTap), parent),
      m_title(title),
      m_shownTitle(formatText(
          title, width - (showArrow ? 2 * kRowSideMargin + kRowArrowSize : 2 * kRowSideMargin), 14)),
      m_selected(selected),
      m_label(label),
      m_showArrow(showArrow) {
    setFixedSize(width, kHeight);
}

void SubtitleListArrowItem::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_selected) paintSelected(painter);
    const QRect line(kRowSideMargin, kLineTop, width() - 2 * kRowSideMargin, kLineHeight);
    const QFont titleFont = pixelTextFont(14);
    painter.setFont(titleFont);
    painter.setPen(Qt::white);
    painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_shownTitle);
    int x = line.left() + QFontMetrics(titleFont).horizontalAdvance(m_shownTitle);
    if (m_label && !m_label->isEmpty()) {
        painter.setFont(pixelTextFont(12));
        QColor half(Qt::white);
        half.setAlphaF(0.5F);
        painter.setPen(half);
        const int right = m_showArrow ? line.right() - kRowArrowSize : line.right();
        // A title that fills the line leaves no room, and the width is then held at 0 instead of
        // going negative.
        painter.drawText(QRect(x + kLabelGap, line.top(), std::max(0, right - x - kLabelGap), line.height()),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, *m_label);
    }
    if (m_showArrow) {
        // QRect::right() is one less than the true edge, so 1 is added: in a 216 px row the line
        // ends at 206 and the arrow spans 190 to 206.
        const QRectF arrow(line.right() + 1 - kRowArrowSize,
                           line.top() + (line.height() - kRowArrowSize) / 2.0, kRowArrowSize, kRowArrowSize);
        toolkit::IconCache::instance().paint(painter, arrow, assetResource(kArrowIcon));
    }
}

SubtitleListLabelItem::SubtitleListLabelItem(const QString& text, bool selected, const QString& labelAsset,
                                             const QString& status, std::function<void()> onTap,
                                             QWidget* parent)
    : SubtitleRow(std::move(onTap), parent),
      m_text(text),
      m_selected(selected),
      m_labelAsset(labelAsset),
      m_status(status) {
    // The width stays open so that SubtitleScroll::addRow can set it.
    setFixedHeight(kHeight);
}

QRect SubtitleListLabelItem::tagRect() const {
    if (m_labelAsset.isEmpty()) return {};
    const int textWidth = QFontMetrics(pixelTextFont(14)).horizontalAdvance(m_text);
    // A text 28 px wide puts the tag at x = 10 + 28 + 6 = 44 and y = 3 + (32 - 14) / 2 = 12.
    return {kRowSideMargin + textWidth + kTagGap, kLineTop + (kLineHeight - kTagHeight) / 2, kTagWidth,
            kTagHeight};
}

void SubtitleListLabelItem::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_selected) paintSelected(painter);
    const QRect line(kRowSideMargin, kLineTop, width() - kRowSideMargin - kStatusRightMargin, kLineHeight);
    painter.setFont(pixelTextFont(14));
    painter.setPen(Qt::white);
    painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_text);
    if (!m_labelAsset.isEmpty())
        toolkit::IconCache::instance().paint(painter, QRectF(tagRect()), assetResource(m_labelAsset));
    if (!m_status.isEmpty()) {
        painter.setFont(pixelTextFont(12));
        QColor half(Qt::white);
        half.setAlphaF(0.5F);
        painter.setPen(half);
        painter.drawText(line, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, m_status);
    }
}

}  // namespace pelk
