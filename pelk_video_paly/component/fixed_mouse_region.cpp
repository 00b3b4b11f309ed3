/*
 * Forwards pointer moves to a settable handler and, when the cursor turns blank, schedules one
 * delayed in-place warp that runs only where the platform profile asks for it.
 */
#include "pelk_video_paly/component/fixed_mouse_region.h"

#include "pelk_video_paly/component/cursor_warp.h"
#include "toolkit/core/platform_profile.h"
#include "toolkit/ui/hover_area.h"

namespace pelk {

FixedMouseRegion::FixedMouseRegion(QWidget* parent)
    : SingleChildHost(parent), m_hover(new toolkit::HoverArea(this)) {
    m_hover->onMove([this](QPointF at) {
        if (m_onHover) m_onHover(at);
    });
}

void FixedMouseRegion::setMouseCursor(Qt::CursorShape shape) {
    const bool changed = m_cursor != shape;
    m_cursor = shape;
    m_hover->setCursor(shape);
    // Setting the blank cursor again starts no second timer.
    if (!changed || shape != Qt::BlankCursor) return;
    m_warpTimer = toolkit::Timer::singleShot(kWarpDelayMs, this, [] {
        if (toolkit::platformProfile().cursorWarp) warpCursorInPlace();
    });
}

}  // namespace pelk
