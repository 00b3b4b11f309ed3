/*
 * Draws a tinted icon, on a rounded ground if its style has one, and reports taps. Pointer events
 * and setDisabled() write the current colours into members, and painting only reads them. While
 * the icon is disabled the pointer handlers return early, so they cannot overwrite the disabled
 * tint.
 */
#include "pelk_video_paly/widgets/audio_player/audio_player_hover_icon.h"

#include <QPainter>

#include "pelk_video_paly/component/asset_path.h"
#include "pelk_video_paly/component/call_on_tap.h"
#include "toolkit/ui/hover_area.h"
#include "toolkit/ui/icon_cache.h"

namespace pelk {

AudioPlayerHoverIcon::AudioPlayerHoverIcon(QString icon, Style style, std::function<void()> onTap,
                                           bool disabled, QWidget* parent)
    : QWidget(parent),
      m_icon(std::move(icon)),
      m_style(style),
      m_disabled(disabled),
      m_decorationColor(style.background) {
    setFixedSize(style.box);
    setCursor(Qt::PointingHandCursor);
    callOnTap(this, std::move(onTap));
    auto* hover = new toolkit::HoverArea(this);
    hover->onEnter([this](QPointF) {
        if (m_disabled) return;
        m_iconColor = kHoverIconColor;
        // An icon whose style has no background stays bare under the pointer; only its tint
        // changes.
        if (m_style.background) m_decorationColor = kHoverBackground;
        update();
    });
    hover->onLeave([this] {
        if (m_disabled) return;
        m_iconColor = kIconColor;
        if (m_style.background) m_decorationColor = m_style.background;
        update();
    });
}

void AudioPlayerHoverIcon::setIcon(const QString& icon) {
    if (icon == m_icon) return;
    m_icon = icon;
    update();
}

void AudioPlayerHoverIcon::setDisabled(bool disabled) {
    if (disabled == m_disabled) return;
    m_disabled = disabled;
    // The tint is set from the flag alone. An icon enabled with the pointer already on it turns
    // blue at the next enter.
    m_iconColor = disabled ? kDisabledIconColor : kIconColor;
    update();
}

void AudioPlayerHoverIcon::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_decorationColor) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(*m_decorationColor);
        // Half the shorter side makes a square box a circle: 40 by 40 gets a radius of 20. Above
        // 100 px the cap of 50 leaves straight edges.
        const qreal radius = std::min<qreal>(50, std::min(width(), height()) / 2.0);
        painter.drawRoundedRect(QRectF(rect()), radius, radius);
    }
    // The icon may be drawn larger than its box (previous and next): it is centred and
    // cut at the box.
    const QSizeF icon(m_style.icon);
    // For an icon larger than the box the origin turns negative: 32 px in a 24 px box starts at
    // -4, and the widget's edge cuts 4 px from each side.
    const QRectF target(QPointF((width() - icon.width()) / 2.0, (height() - icon.height()) / 2.0), icon);
    toolkit::IconCache::instance().paint(painter, target, assetResource(m_icon), m_iconColor);
}

}  // namespace pelk
