/*
 * Shows one cached icon in a fixed square and hands taps to a callback given at construction. The
 * style is kept for painting and the size hint, while the tooltip is made once, or not at all, in
 * the constructor.
 */
#include "pelk_video_paly/component/icon_button.h"

#include <QPainter>

#include "pelk_video_paly/component/asset_path.h"
#include "pelk_video_paly/component/text_style.h"
#include "toolkit/ui/icon_cache.h"
#include "toolkit/ui/tap_recognizer.h"

namespace pelk {
toolkit::TooltipStyle IconButton::tooltipStyle() {
    toolkit::TooltipStyle style;
    style.font = textFont(12);
    style.text = Qt::white;
    // Black at 41 %.
    style.background = QColor(0, 0, 0, 0x69);
    style.cornerRadius = 4;
    return style;
}

IconButton::IconButton(const QString& icon, Style style, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), m_icon(icon), m_style(std::move(style)) {
    setFixedSize(m_style.size, m_style.size);
    setCursor(Qt::PointingHandCursor);
    // This is the one place a tooltip is made, so a button built with an empty text stays without
    // one, and setTooltipText does nothing on it.
    if (!m_style.tooltip.isEmpty()) m_tooltip = new toolkit::Tooltip(this, m_style.tooltip, tooltipStyle());
    auto* taps = new toolkit::TapRecognizer(this);
    // Called without a check, so onTap must hold a callable.
    taps->onTap([onTap = std::move(onTap)](QPoint) { onTap(); });
}

void IconButton::setIcon(const QString& icon) {
    if (icon == m_icon) return;
    m_icon = icon;
    update();
}

void IconButton::setTooltipText(const QString& text) {
    if (m_tooltip && text != m_tooltip->text()) m_tooltip->setText(text);
}

void IconButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    toolkit::IconCache::instance().paint(painter, rect(), assetResource(m_icon), m_style.tint);
}

}  // namespace pelk
