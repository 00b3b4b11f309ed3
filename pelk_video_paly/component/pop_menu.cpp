/*
 * Places a menu on the window's overlay and tracks the pointer over it. pop replaces the current
 * menu, computes the anchor's position once and hooks up hover handlers; these drive entered and
 * left, which keep the inside flag that hide consults. The exit callback runs only from left, so a
 * menu removed by hide or replaced by pop does not trigger it.
 */
#include "pelk_video_paly/component/pop_menu.h"

#include <QWidget>
#include <cmath>

#include "pelk_video_paly/utils/tools.h"
#include "toolkit/async/task.h"
#include "toolkit/ui/hover_area.h"

namespace pelk {

PopMenu::PopMenu(QWidget* context) : m_context(context) {}

PopMenu::~PopMenu() {
    // The hover handlers hold this object, so its menu must leave the overlay before it ends.
    m_entry.remove();
}

void PopMenu::pop(QWidget* menu, QWidget* anchor, double leftOffset, Placement placement,
                  std::function<void()> onEnter, std::function<void()> onExit) {
    remove();
    m_onEnter = std::move(onEnter);
    m_onExit = std::move(onExit);
    if (!anchor || !m_context || !anchor->isVisible() || anchor->window() != m_context->window()) {
        toolkit::detach(DovrConsole::error(kNoBoxError));
        delete menu;
        return;
    }
    QWidget* window = m_context->window();
    // Where the anchor is now: the menu does not follow it afterwards.
    const QRect box(anchor->mapTo(window, QPoint(0, 0)), anchor->size());
    // A menu without an explicit size takes its layout's, because the placement below reads the
    // size as it is.
    if (!menu->testAttribute(Qt::WA_Resized)) menu->adjustSize();
    const QPointer<QWidget> guard(menu);
    const auto top = placement.top;
    const auto bottom = placement.bottom;
    const int x = box.x() + static_cast<int>(std::lround(leftOffset));
    m_entry = toolkit::OverlayHost::of(window).insert(
        menu, [guard, box, top, bottom, x](const QSize& windowSize, const QRect&) {
            const QSize size = guard ? guard->size() : QSize();
            if (top && bottom) {
                const int y = static_cast<int>(std::lround(*top));
                const int end = windowSize.height() - static_cast<int>(std::lround(*bottom));
                // In a window 600 high, top 50 and bottom 80 give y 50, end 520 and a height of
                // 470. When the margins overlap, the height stops at 0.
                return QRect(x, y, size.width(), std::max(0, end - y));
            }
            // QRect's bottom() is the last row inside the rectangle, hence the added 1: an anchor
            // at y 100 and 30 high gives 129, so a top of 0 starts the menu at 130.
            if (top)
                return QRect(x, box.bottom() + 1 + static_cast<int>(std::lround(*top)), size.width(),
                             size.height());
            if (bottom) {
                const int end = windowSize.height() - static_cast<int>(std::lround(*bottom));
                return QRect(x, end - size.height(), size.width(), size.height());
            }
            return QRect(QPoint(x, 0), size);
        });
    auto* hover = new toolkit::HoverArea(menu);
    // A menu taken away (hidden under the pointer) says leave too: only the shown one counts.
    hover->onEnter([this, guard](QPointF) {
        if (guard == this->menu()) entered();
    });
    hover->onLeave([this, guard] {
        if (guard == this->menu()) left();
    });
}

void PopMenu::entered() {
    m_inside = true;
    if (m_onEnter) m_onEnter();
}

void PopMenu::left() {
    // Qt says leave only once the pointer is off the menu's rectangle (or over a widget
    // stacked above it, which menus on the overlay never have).
    m_inside = false;
    remove();
    if (m_onExit) m_onExit();
}

void PopMenu::hide(bool ignoreMousePos) {
    if (!ignoreMousePos && m_inside) return;
    remove();
}

void PopMenu::remove() {
    // The leave of a removed menu is ignored, so the flag must be cleared here; left set, it would
    // make hide refuse to close the next menu.
    m_inside = false;
    m_entry.remove();
}

bool PopMenu::isMouseStillInWidget(QPoint windowPos, const QWidget* widget) {
    if (!widget || !widget->isVisible()) return false;
    const QRect box(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
    return box.contains(windowPos);
}

}  // namespace pelk
