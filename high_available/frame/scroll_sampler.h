#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

#include "high_available/events.h"
#include "high_available/upload_data.h"

namespace ha {

// The scrolling viewports of a window's widget tree worth tracking, in the order a
// depth-first walk finds them.
std::vector<QPointer<QWidget>> getScrollRenderObject(QWidget* root);

// The top-level widget whose frame an end-of-frame event reports.
QWidget* rootWidgetOf(const RenderEvent& event);

// The scroll positions at the first and the last sampled frame of a window of frames.
struct OffsetSlots {
    std::optional<ScrollOffsets> start;
    std::optional<ScrollOffsets> end;

    // Into the start slot while it is empty, else into the end slot.
    void record(std::optional<ScrollOffsets> offsets);
    void clear();
};

// The scroll-position sampling each frame recorder keeps for itself: it starts after
// the user's first pointer-down on a page, walks the widget tree for scrollables at
// most kMaxScans times per page, and otherwise only reads the tracked positions.
class ScrollSampler {
public:
    static constexpr int kMaxScans = 10;

    // Route changes and pointer-downs; everything else is ignored.
    void onEvent(const BaseEvent& event);
    bool touched() const { return m_touched; }
    // Positions by scrollable identity, or none when nothing is tracked.
    std::optional<ScrollOffsets> getScrollOffset(QWidget* root);
    // Samples the frame's window into `slots`; nothing for a frame without one.
    void sampleInto(OffsetSlots& slots, const RenderEvent& endFrame);

    // Tree walks since the last route change (or the last scrollable that went away).
    int scanCount() const { return m_scanCount; }

private:
    bool m_touched = false;
    bool m_rescan = true;
    int m_scanCount = 0;
    std::vector<QPointer<QWidget>> m_tracked;
};

}  // namespace ha
