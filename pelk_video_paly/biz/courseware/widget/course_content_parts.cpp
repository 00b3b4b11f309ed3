/*
 * Paints the disclaimer that closes the courseware list and the cover shown during regeneration.
 * The disclaimer's height and its painting both use closingDisclaimerRect, so the space reserved
 * matches the text drawn. The mask derives its box from its current size; the spinner is a child
 * widget placed on resize, while the caption beside it is painted.
 */
#include "pelk_video_paly/biz/courseware/widget/course_content_parts.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>
#include <cmath>

#include "pelk_video_paly/biz/courseware/widget/rotate_loading/rotate_loading_image.h"
#include "pelk_video_paly/component/asset_path.h"
#include "pelk_video_paly/component/text_style.h"
#include "toolkit/ui/icon_cache.h"

namespace pelk {
namespace {

constexpr const char* kClosingTipIcon = "assets/images/video_player/video_player_tip_icon.svg";
constexpr int kClosingIconGap = 6;
constexpr int kMaskSpinner = 14;

// At width 300 the text starts at x = 16 + 16 + 6 = 38, is 300 - 38 - 16 = 246 wide and has its
// top at 16 + 1 + 12 = 29. The minimum of 1 keeps the width positive in a very narrow block.
QRect closingDisclaimerRect(int width) {
    const int left = CourseClosingBlock::kSidePadding + CourseClosingBlock::kIcon + kClosingIconGap;
    const int textWidth = std::max(1, width - left - CourseClosingBlock::kSidePadding);
    const QFontMetrics metrics(pixelTextFont(12));
    const QRect bound =
        metrics.boundingRect(QRect(0, 0, textWidth, 10000), Qt::TextWordWrap, CourseClosingBlock::text());
    return {left, CourseClosingBlock::kTopGap + 1 + 12, textWidth, bound.height()};
}

}  // namespace

CourseClosingBlock::CourseClosingBlock(QWidget* parent) : QWidget(parent) {}

QString CourseClosingBlock::text() {
    return QStringLiteral(
        "智能内容由AI模型生成，我们不对内容准确性和完整性做任何保证，亦不代表我们的观点或态度。");
}

int CourseClosingBlock::extentAt(int width) {
    // QRect::bottom() is top + height - 1, hence the added 1: text 32 high from y = 29 has its
    // bottom at 60, giving 60 + 1 + 48 = 109.
    return closingDisclaimerRect(width).bottom() + 1 + kBottomGap;
}

void CourseClosingBlock::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRect(kSidePadding, kTopGap, width() - 2 * kSidePadding, 1), QColor(255, 255, 255, 20));
    const QRect text = closingDisclaimerRect(width());
    toolkit::IconCache::instance().paint(painter, QRectF(kSidePadding, text.top() + 1, kIcon, kIcon),
                                         assetResource(QString::fromLatin1(kClosingTipIcon)));
    painter.setFont(pixelTextFont(12));
    painter.setPen(QColor(255, 255, 255, 77));
    painter.drawText(text, Qt::TextWordWrap, CourseClosingBlock::text());
}

CourseRegeneratingMask::CourseRegeneratingMask(QWidget* parent)
    : QWidget(parent),
      m_spinner(new RotateLoadingImage(
          QStringLiteral("assets/images/video_player/courseware_pic_loading.png"), this)) {
    m_spinner->setFixedSize(kMaskSpinner, kMaskSpinner);
}

QRect CourseRegeneratingMask::boxRect() const {
    return {(width() - kBoxWidth) / 2, (height() - kBoxHeight) / 2, kBoxWidth, kBoxHeight};
}

void CourseRegeneratingMask::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const QRect box = boxRect();
    // The centre of an even height rounds down, hence the added 1. With the box top at 126 the
    // centre is 149 and the spinner's top 149 - 7 + 1 = 143, leaving 17 pixels above and below it.
    m_spinner->move(box.left() + 20, box.center().y() - kMaskSpinner / 2 + 1);
}

void CourseRegeneratingMask::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient cover(0, 0, 0, height());
    cover.setColorAt(0, QColor(0x1E, 0x1F, 0x24, 153));
    cover.setColorAt(1, QColor(0x1E, 0x1F, 0x24, 242));
    painter.fillRect(rect(), cover);
    const QRect box = boxRect();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x2B, 0x2C, 0x31));
    painter.drawRoundedRect(QRectF(box), 8, 8);
    painter.setFont(pixelTextFont(12));
    painter.setPen(QColor(255, 255, 255, 204));
    // The caption starts 20 + 14 + 8 = 42 pixels into the box; the 20 must match the spinner's
    // offset in resizeEvent.
    painter.drawText(box.adjusted(20 + kMaskSpinner + 8, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                     QStringLiteral("课件重新生成中..."));
}

}  // namespace pelk
