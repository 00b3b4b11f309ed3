/*
 * Paints an icon button by hand, with one hover flag behind both the highlight and the onHover()
 * callback. Enter and leave events meet in setHovered(), which asks for a repaint and then reports
 * the change; taps are left to callOnTap().
 */
#include "pelk_video_paly/biz/note/widgets/note_icon_button.h"

#include <QPainter>

#include "pelk_video_paly/component/asset_path.h"
#include "pelk_video_paly/component/call_on_tap.h"
#include "toolkit/ui/icon_cache.h"

namespace pelk {
namespace {

constexpr qreal kIconButtonRadius = 6;
const QColor kIconButtonHighlight(255, 255, 255, 26);

}  // namespace

NoteIconButton::NoteIconButton(const QString& icon, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), m_icon(icon) {
    setFixedSize(kSize, kSize);
    setCursor(Qt::PointingHandCursor);
    callOnTap(this, std::move(onTap));
}

void NoteIconButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_hovered) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(kIconButtonHighlight);
        painter.drawRoundedRect(QRectF(rect()), kIconButtonRadius, kIconButtonRadius);
    }
    // Centres the icon: (32 - 20) / 2 leaves 6 pixels on each side.
    const int inset = (kSize - kIconSize) / 2;
    toolkit::IconCache::instance().paint(painter, QRectF(inset, inset, kIconSize, kIconSize),
                                         assetResource(m_icon), QColor(Qt::white));
}

void NoteIconButton::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    setHovered(true);
}

void NoteIconButton::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    setHovered(false);
}

void NoteIconButton::setHovered(bool hovered) {
    // Repeated reports of the same state stop here, so the callback hears changes alone.
    if (hovered == m_hovered) return;
    m_hovered = hovered;
    update();
    // Called after the flag is set, so a handler that reads isHighlighted() gets the new state.
    if (m_onHover) m_onHover(hovered);
}

}  // namespace pelk
