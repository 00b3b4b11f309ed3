#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

#include "toolkit/ui/overlay_host.h"

namespace pelk {

// Holds the tab list over the window: a layer from the window's top to its bottom whose
// right edge lines up with the entry's, taking the pointer while it is shown. The pointer
// leaving the layer calls the exit callback; the layer itself stays until removed.
class TablistPoper {
public:
    explicit TablistPoper(QWidget* context) : m_context(context) {}
    ~TablistPoper() { remove(); }
    TablistPoper(const TablistPoper&) = delete;
    TablistPoper& operator=(const TablistPoper&) = delete;

    // Shows `content` (taken over) beside `anchor`; without an anchor on screen it logs
    // and shows nothing (the content is deleted).
    void pop(QWidget* content, QWidget* anchor, std::function<void()> onExit);
    void remove();

    bool isShowing() const { return m_entry.isOnScreen(); }
    bool isMouseIn() const { return m_isMouseIn; }
    QWidget* content() const { return m_entry.content(); }

private:
    QPointer<QWidget> m_context;
    toolkit::OverlayEntry m_entry;
    bool m_isMouseIn = false;
    std::function<void()> m_onExit;
};

}  // namespace pelk
