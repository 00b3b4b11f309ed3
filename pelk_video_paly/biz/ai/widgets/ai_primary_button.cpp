/*
 * Paints a fixed-size pill with a centred label and turns a left release inside it into the
 * clicked signal. Enter and leave only flip a hover flag, which the next paint reads to choose the
 * fill.
 */
#include "pelk_video_paly/biz/ai/widgets/ai_primary_button.h"

#include <QMouseEvent>
#include <QPainter>

#include "pelk_video_paly/component/asset_path.h"
#include "pelk_video_paly/component/text_style.h"
#include "toolkit/ui/icon_cache.h"

namespace pelk {

const QColor AiPrimaryButton::kColor(0x4D, 0x81, 0xFF);

AiPrimaryButton::AiPrimaryButton(const QString& text, QSize size, int fontPixels, QWidget* parent)
    : QWidget(parent), m_text(text) {
    setFixedSize(size);
    setCursor(Qt::PointingHandCursor);
    setFont(pixelTextFont(fontPixels, 500));
}

void AiPrimaryButton::setCornerBadge(const QString& asset) {
    m_badge = asset;
    update();
}

void AiPrimaryButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_hovered ? kColor.lighter(110) : kColor);
    // Half the height as radius makes both ends semicircles: 18 for a button 36 high.
    painter.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    painter.setPen(Qt::white);
    painter.drawText(rect(), Qt::AlignCenter, m_text);
    // Drawn last, so the badge covers the pill and any label text beneath it.
    if (!m_badge.isEmpty())
        toolkit::IconCache::instance().paint(painter, QRectF(badgeRect()), assetResource(m_badge));
}

void AiPrimaryButton::enterEvent(QEnterEvent*) {
    m_hovered = true;
    update();
}

void AiPrimaryButton::leaveEvent(QEvent*) {
    m_hovered = false;
    update();
}

void AiPrimaryButton::mouseReleaseEvent(QMouseEvent* event) {
    // Dragging off before letting go cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) Q_EMIT clicked();
}

}  // namespace pelk
