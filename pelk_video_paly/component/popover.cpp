#include "pelk_video_paly/component/popover.h"

#include <QWidget>
#include <cmath>

#include "toolkit/ui/hover_area.h"

namespace pelk {

Popover::Popover(QWidget* anchor, double offset, double gap, ContentFactory content)
    : QObject(anchor), m_anchor(anchor), m_offset(offset), m_gap(gap), m_content(std::move(content)) {
    watch(anchor);
}

Popover::~Popover() {
    m_entry.remove();
}

void Popover::watch(QWidget* widget) {
    auto* hover = new toolkit::HoverArea(widget);
    hover->onEnter([this](QPointF) { entered(); });
    hover->onLeave([this] { left(); });
}

void Popover::entered() {
    m_hovering = true;
    m_closeTimer = {};
    if (!isOpen()) open();
    if (m_onEnter) m_onEnter();
}

void Popover::left() {
    m_hovering = false;
    // Going from the anchor onto the panel (or back) within the delay keeps it open.
    m_closeTimer = toolkit::Timer::singleShot(kCloseDelayMs, this, [this] {
        if (m_hovering || !isOpen()) return;
        close();
        if (m_onExit) m_onExit();
    });
}

void Popover::open() {
    if (!m_anchor || !m_content) return;
    QWidget* content = m_content();
    if (!content) return;
    content->adjustSize();
    const double offset = m_offset;
    const double gap = m_gap;
    const QPointer<QWidget> panel(content);
    m_entry = toolkit::OverlayHost::of(m_anchor).insert(
        content,
        [panel, offset, gap](const QSize&, const QRect& anchor) {
            const QSize size = panel ? panel->size() : QSize();
            const int right = anchor.x() + anchor.width() - static_cast<int>(std::lround(offset));
            const int bottom = anchor.y() + anchor.height() - static_cast<int>(std::lround(gap));
            return QRect(right - size.width(), bottom - size.height(), size.width(), size.height());
        },
        toolkit::OverlayOptions{.anchor = m_anchor});
    watch(content);
}

void Popover::rebuild() {
    if (!isOpen()) return;
    m_entry.remove();
    open();
}

void Popover::close() {
    m_closeTimer = {};
    m_entry.remove();
}

}  // namespace pelk
