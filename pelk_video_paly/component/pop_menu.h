#pragma once

#include <QPointer>
#include <QRect>
#include <functional>
#include <optional>

#include "toolkit/ui/overlay_host.h"

class QWidget;

namespace pelk {

// Puts one menu at a time on the window's overlay, beside an anchor widget, and takes it
// away again. Leaving the menu takes it away; `hide` leaves it alone while the pointer
// is inside it, so an anchor can hide its menu on exit and the pointer can still move
// from the anchor onto the menu.
class PopMenu {
public:
    static constexpr const char* kNoBoxError = "PopMenu entry is not  RenderBox";

    struct Placement {
        // `top` alone: this far below the anchor's bottom edge; with `bottom` as well:
        // from the window's top edge.
        std::optional<double> top;
        // The menu's bottom edge this far above the window's bottom edge.
        std::optional<double> bottom;
    };

    // Menus go on the overlay of `context`'s window.
    explicit PopMenu(QWidget* context);
    ~PopMenu();
    PopMenu(const PopMenu&) = delete;
    PopMenu& operator=(const PopMenu&) = delete;

    // Shows `menu` (taken over) with its left edge `leftOffset` px right of the anchor's, in
    // place of the menu shown before. An anchor that is gone or not shown has no box:
    // then nothing shows and `menu` is deleted.
    void pop(QWidget* menu, QWidget* anchor, double leftOffset, Placement placement = {},
             std::function<void()> onEnter = {}, std::function<void()> onExit = {});
    // Takes the menu away, unless the pointer is inside it and `ignoreMousePos` is false.
    void hide(bool ignoreMousePos = false);

    bool isShown() const { return m_entry.isOnScreen(); }
    QWidget* menu() const { return m_entry.content(); }
    bool isMouseInside() const { return m_inside; }

    // Whether `windowPos` (window coordinates) lies in `widget`'s rectangle; false when
    // the widget has no box on screen.
    static bool isMouseStillInWidget(QPoint windowPos, const QWidget* widget);

private:
    void remove();
    void entered();
    void left();

    QPointer<QWidget> m_context;
    toolkit::OverlayEntry m_entry;
    bool m_inside = false;
    std::function<void()> m_onEnter;
    std::function<void()> m_onExit;
};

}  // namespace pelk
