/*
 * Paints a square icon button whose border follows the pointer, and runs a callback on a tap. The
 * hover callbacks set one flag and request a repaint, and paintEvent takes the border colour for
 * that flag from borderColor. An empty callback is accepted, as callOnTap checks it before
 * calling.
 */
#include "pelk_video_paly/component/feedback/image_edit_tool_item.h"

#include <QPainter>

#include "pelk_video_paly/component/asset_path.h"
#include "pelk_video_paly/component/call_on_tap.h"
#include "pelk_video_paly/component/text_style.h"
#include "toolkit/ui/hover_area.h"
#include "toolkit/ui/icon_cache.h"
#include "toolkit/ui/tooltip.h"

namespace pelk {

namespace {

toolkit::TooltipStyle lightTooltip() {
    toolkit::TooltipStyle style;
    style.font = textFont(12);
    style.text = QColor(0x45, 0x44, 0x44);
    style.background = QColor(0xE3, 0xE2, 0xE0);
    style.cornerRadius = 2;
    return style;
}

}  // namespace

ImageEditToolItem::ImageEditToolItem(QString tooltip, QString icon, std::function<void()> onTap,
                                     QWidget* parent)
    : QWidget(parent),
      m_icon(std::move(icon)),
      m_tooltip(new toolkit::Tooltip(this, std::move(tooltip), lightTooltip())) {
    // paintEvent centres the icon using kSize rather than the real size, so the size must stay
    // fixed.
    setFixedSize(kSize, kSize);
    setCursor(Qt::PointingHandCursor);
    callOnTap(this, std::move(onTap));
    auto* hover = new toolkit::HoverArea(this);
    hover->onEnter([this](QPointF) {
        m_hovering = true;
        update();
    });
    hover->onLeave([this] {
        m_hovering = false;
        update();
    });
}

QColor ImageEditToolItem::borderColor() const {
    // The white border is about half opaque under the pointer and one fifth opaque otherwise.
    return QColor(255, 255, 255, m_hovering ? 0x80 : 0x33);
}

void ImageEditToolItem::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(borderColor(), 0.5));
    painter.setBrush(QColor(0, 0, 0, 0x80));
    // The inset is half of the 0.5 px pen, so the stroke stays inside the widget instead of being
    // cut at its edge.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25), 4, 4);
    // (22 - 16) / 2 leaves 3 px around the icon.
    const qreal inset = (kSize - kIconSize) / 2.0;
    toolkit::IconCache::instance().paint(painter, QRectF(inset, inset, kIconSize, kIconSize),
                                         assetResource(m_icon), QColor(Qt::white));
}

}  // namespace pelk
