#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

#include "toolkit/time/clock.h"
#include "toolkit/ui/overlay_host.h"

class QWidget;

namespace pelk {

// A panel that shows beside its anchor while the pointer is over the anchor or the
// panel, on the window's overlay host (so it is not clipped by the anchor's parents).
// Its right edge stands `offset` px left of the anchor's right edge and its bottom
// edge `gap` px above the anchor's bottom edge. Leaving both closes it 200 ms later,
// unless the pointer came back meanwhile.
class Popover : public QObject {
    Q_OBJECT
public:
    static constexpr std::int64_t kCloseDelayMs = 200;

    using ContentFactory = std::function<QWidget*()>;

    // Attached to `anchor`: its child, ending with it.
    Popover(QWidget* anchor, double offset, double gap, ContentFactory content);
    ~Popover() override;

    bool isOpen() const { return m_entry.isOnScreen(); }
    QWidget* content() const { return m_entry.content(); }
    // Makes the content again (what it shows changed) when it is open.
    void rebuild();
    void close();

    void onEnter(std::function<void()> handler) { m_onEnter = std::move(handler); }
    void onExit(std::function<void()> handler) { m_onExit = std::move(handler); }

private:
    void open();
    void entered();
    void left();
    void watch(QWidget* widget);

    QPointer<QWidget> m_anchor;
    double m_offset;
    double m_gap;
    ContentFactory m_content;
    toolkit::OverlayEntry m_entry;
    toolkit::ScopedTimer m_closeTimer;
    bool m_hovering = false;
    std::function<void()> m_onEnter;
    std::function<void()> m_onExit;
};

}  // namespace pelk
