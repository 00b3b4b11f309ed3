/*
 * Paints a fixed-size pill button by hand and emits `clicked` on a left release inside it. The
 * membership flag given at construction selects the text colour and the two extra layers; the
 * label can change later, and a change to it triggers a repaint.
 */
#include "pelk_video_paly/biz/ai/widgets/pay_button.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "pelk_video_paly/component/asset_path.h"
#include "pelk_video_paly/component/text_style.h"
#include "toolkit/ui/icon_cache.h"

namespace pelk {

const QColor PayButton::kGoldStart(0xFC, 0xE6, 0xBD);
const QColor PayButton::kGoldEnd(0xF3, 0xC6, 0x80);
const QColor PayButton::kSVipText(0x5A, 0x3A, 0x12);
const QColor PayButton::kZVipText(0x2E, 0x1E, 0x6B);

PayButton::PayButton(bool isSVip, const QString& text, QWidget* parent)
    : QWidget(parent), m_isSVip(isSVip), m_text(text) {
    setFixedSize(kWidth, kHeight);
    setCursor(Qt::PointingHandCursor);
    setFont(pixelTextFont(kFontPixels, 600));
}

void PayButton::setText(const QString& text) {
    if (text == m_text) return;
    m_text = text;
    update();
}

// Layers go from back to front: gold pill, sheen, label, corner badge. Moving the sheen after the
// label would draw it over the text. The corner radius is half the height, 25 of 50, which makes
// the ends full half circles.
void PayButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath pill;
    pill.addRoundedRect(QRectF(rect()), kHeight / 2.0, kHeight / 2.0);
    QLinearGradient gold(0, 0, kWidth, 0);
    gold.setColorAt(0, kGoldStart);
    gold.setColorAt(1, kGoldEnd);
    painter.fillPath(pill, gold);
    auto& icons = toolkit::IconCache::instance();
    if (m_isSVip) icons.paint(painter, QRectF(rect()), assetResource(QString::fromLatin1(kMask)));
    painter.setPen(textColor());
    painter.drawText(rect(), Qt::AlignCenter, m_text);
    if (m_isSVip) icons.paint(painter, QRectF(cornerRect()), assetResource(QString::fromLatin1(kCorner)));
}

void PayButton::mouseReleaseEvent(QMouseEvent* event) {
    // A press that is dragged off the button and released outside emits nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) Q_EMIT clicked();
}

PayButton* buildPayButton(bool isSVip, const QString& text, QWidget* parent) {
    return new PayButton(isSVip, text, parent);
}

}  // namespace pelk
