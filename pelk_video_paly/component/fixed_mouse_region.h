#pragma once

#include <QPointF>
#include <functional>
#include <optional>

#include "toolkit/time/clock.h"
#include "toolkit/ui/single_child_host.h"

namespace toolkit {
class HoverArea;
}

namespace pelk {

// A pointer region over its child with a cursor of its own and a hover callback; it
// takes the pointer's hits. Where the system applies a hidden cursor only at the next
// mouse move, a change to the hidden cursor puts the pointer back in place 100 ms
// later, so that it vanishes while the mouse rests.
class FixedMouseRegion : public toolkit::SingleChildHost {
    Q_OBJECT
public:
    static constexpr std::int64_t kWarpDelayMs = 100;

    explicit FixedMouseRegion(QWidget* parent = nullptr);

    // Called with every pointer move over the region, in its coordinates.
    void onHover(std::function<void(QPointF)> handler) { m_onHover = std::move(handler); }
    // Applies the cursor of this build; the blank cursor is the hidden one.
    void setMouseCursor(Qt::CursorShape shape);
    std::optional<Qt::CursorShape> mouseCursor() const { return m_cursor; }

private:
    toolkit::HoverArea* m_hover;
    std::function<void(QPointF)> m_onHover;
    std::optional<Qt::CursorShape> m_cursor;
    toolkit::ScopedTimer m_warpTimer;
};

}  // namespace pelk
