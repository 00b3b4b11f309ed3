/*
 * Paints a tappable rounded ground and colours the text placed on it. Both colours are worked out
 * on demand from the pointer state and the selected flag, so nothing has to be kept in step; a
 * change of either only needs refresh(), which passes the foreground on through the palette and
 * asks for a repaint.
 */
#include "pelk_video_paly/widgets/audio_player/audio_player_hover.h"

#include <QPainter>

#include "pelk_video_paly/component/call_on_tap.h"
#include "toolkit/ui/hover_area.h"

namespace pelk {

AudioPlayerHover::AudioPlayerHover(std::function<void()> onTap, QColor hoverColor, QColor normalColor,
                                   bool selected, QWidget* parent)
    : QWidget(parent),
      m_hoverColor(hoverColor),
      m_normalColor(normalColor),
      m_selected(selected),
      m_hover(new toolkit::HoverArea(this)) {
    setCursor(Qt::PointingHandCursor);
    callOnTap(this, std::move(onTap));
    m_hover->onEnter([this](QPointF) { refresh(); });
    m_hover->onLeave([this] { refresh(); });
    // Gives children the right text colour before the pointer has ever entered.
    refresh();
}

void AudioPlayerHover::setColors(QColor hoverColor, QColor normalColor, bool selected) {
    // The owner may call this for each entry on every change; equal values cost no repaint.
    if (hoverColor == m_hoverColor && normalColor == m_normalColor && selected == m_selected) return;
    m_hoverColor = hoverColor;
    m_normalColor = normalColor;
    m_selected = selected;
    refresh();
}

bool AudioPlayerHover::isHovered() const {
    return m_hover->isHovered();
}

QColor AudioPlayerHover::background() const {
    // A selected button keeps its normal colour under the pointer, so hovering cannot hide the
    // selection mark.
    return isHovered() && !m_selected ? m_hoverColor : m_normalColor;
}

QColor AudioPlayerHover::foreground() const {
    return isHovered() || m_selected ? kActiveForeground : kForeground;
}

void AudioPlayerHover::refresh() {
    // Labels inside that set no colour of their own follow the palette.
    QPalette p = palette();
    // Setting a palette notifies the child widgets, so it is done only when the colour really
    // differs.
    if (p.color(QPalette::WindowText) != foreground()) {
        p.setColor(QPalette::WindowText, foreground());
        setPalette(p);
    }
    update();
}

void AudioPlayerHover::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(background());
    painter.drawRoundedRect(QRectF(rect()), m_radius, m_radius);
}

}  // namespace pelk
