/*
 * Finds the scrollables of a window and reads their positions at the end of frames. Events set the
 * state: a pointer-down marks the page touched, and a route change clears that and asks for a new
 * tree walk. sampleInto then takes the window from the event, has getScrollOffset walk the tree or
 * reuse the tracked widgets, and records the result. Sampling does not check the touched flag
 * itself, so callers must.
 */
#include "high_available/frame/scroll_sampler.h"

#include "high_available/frame/frame_math.h"
#include "toolkit/ui/widget_tree.h"

namespace ha {

namespace tree = toolkit::widget_tree;

// The root is a candidate too. The explicit stack takes the child pushed last first, and QPointer
// entries turn null when their widget is destroyed.
std::vector<QPointer<QWidget>> getScrollRenderObject(QWidget* root) {
    std::vector<QPointer<QWidget>> found;
    if (!root) return found;
    const QSize rootSize = tree::sizeOf(root);
    std::vector<QWidget*> stack{root};
    while (!stack.empty()) {
        QWidget* node = stack.back();
        stack.pop_back();
        if (tree::isScrollable(node) && !tooSmall(rootSize, tree::sizeOf(node))) found.emplace_back(node);
        tree::forEachChild(node, [&stack](QWidget* child) { stack.push_back(child); });
    }
    return found;
}

QWidget* rootWidgetOf(const RenderEvent& event) {
    QObject* root = event.root.data();
    if (!root) return nullptr;
    if (root->isWidgetType()) return static_cast<QWidget*>(root);
    return nullptr;
}

// A sample of none leaves the start slot open for the next one, but once start is filled it
// overwrites end with none.
void OffsetSlots::record(std::optional<ScrollOffsets> offsets) {
    if (!start)
        start = std::move(offsets);
    else
        end = std::move(offsets);
}

void OffsetSlots::clear() {
    start.reset();
    end.reset();
}

void ScrollSampler::sampleInto(OffsetSlots& slots, const RenderEvent& endFrame) {
    if (QWidget* root = rootWidgetOf(endFrame)) slots.record(getScrollOffset(root));
}

void ScrollSampler::onEvent(const BaseEvent& event) {
    if (const auto* input = dynamic_cast<const UserInputEvent*>(&event)) {
        if (input->pointer.kind == PointerEvent::Kind::down) m_touched = true;
    } else if (dynamic_cast<const RouterEvent*>(&event)) {
        m_touched = false;
        m_rescan = true;
        m_scanCount = 0;
    }
}

std::optional<ScrollOffsets> ScrollSampler::getScrollOffset(QWidget* root) {
    // While no scrollable is found the rescan flag stays set, so each call walks again until the
    // budget of 10 is spent. The first walk that finds some ends the walking.
    if (m_rescan && m_scanCount < kMaxScans) {
        m_tracked = getScrollRenderObject(root);
        ++m_scanCount;
    }
    if (m_tracked.empty()) return std::nullopt;
    m_rescan = false;
    ScrollOffsets offsets;
    for (const auto& scrollable : m_tracked) {
        if (!tree::isAttached(scrollable.data())) {
            // A detached widget is left out of this result, and the next call walks the tree again
            // with a full budget. If all are detached the result is an empty map, not none.
            m_rescan = true;
            m_scanCount = 0;
            continue;
        }
        if (const auto position = tree::scrollPosition(scrollable.data()))
            offsets[tree::scrollId(scrollable.data())] = *position;
    }
    return offsets;
}

}  // namespace ha
