/*
 * Keeps at most one overlay entry: pop drops the earlier one and inserts the new content, while
 * the hover callbacks track the pointer for isMouseIn and the exit callback.
 */
#include "pelk_video_paly/biz/series/widgets/tablist_poper.h"

#include "pelk_video_paly/utils/tools.h"
#include "toolkit/async/task.h"
#include "toolkit/ui/hover_area.h"

namespace pelk {

void TablistPoper::pop(QWidget* content, QWidget* anchor, std::function<void()> onExit) {
    remove();
    m_onExit = std::move(onExit);
    if (!m_context || !anchor || !anchor->isVisible()) {
        delete content;
        toolkit::detach(DovrConsole::error("TablistPoper entry is not  RenderBox"));
        return;
    }
    auto* hover = new toolkit::HoverArea(content);
    hover->onEnter([this](QPointF) { m_isMouseIn = true; });
    hover->onLeave([this] {
        m_isMouseIn = false;
        // The flag is cleared first, so a callback that asks isMouseIn already gets false.
        if (m_onExit) m_onExit();
    });
    // From the window's top to its bottom, ending where the entry ends.
    m_entry = toolkit::OverlayHost::of(m_context).insert(
        content,
        [](const QSize& window, const QRect& anchorRect) {
            // QRect::right() is the last pixel inside: an anchor at x 100, 50 wide, has right 149,
            // so the layer is 150 wide.
            return QRect(0, 0, std::min(window.width(), anchorRect.right() + 1), window.height());
        },
        {.anchor = anchor});
}

void TablistPoper::remove() {
    m_entry.remove();
    m_entry = {};
    m_isMouseIn = false;
}

}  // namespace pelk
