#pragma once

#include <QPoint>
#include <QSize>
#include <cstdint>
#include <functional>
#include <optional>

#include "toolkit/ui/painted_content.h"

class QWidget;

// Read access to a window's widget tree as a render tree: what each visible widget
// shows, where it sits in its parent, and which widgets scroll. Sizes and offsets are
// logical pixels. Hidden widgets (a closed overlay, a hidden tab page) and everything
// under them are not part of the tree.
namespace toolkit::widget_tree {

struct NodeKind {
    RenderKind kind = RenderKind::container;
    // An image that has loaded, text that is not empty; true for the other kinds.
    bool filled = true;
};

NodeKind kindOf(const QWidget* widget);
QSize sizeOf(const QWidget* widget);
// The widget's offset in its parent.
QPoint offsetOf(const QWidget* widget);

// Calls `visit` for each visible child widget, bottom to top (top-level windows that
// happen to be children are not part of the tree).
void forEachChild(const QWidget* widget, const std::function<void(QWidget*)>& visit);
bool hasVisibleChild(const QWidget* widget);

// A scrolling viewport: a QAbstractScrollArea or a view that scrolls itself.
bool isScrollable(const QWidget* widget);
// Its scroll position (the scroll bar's value along its scrolling axis).
std::optional<double> scrollPosition(const QWidget* widget);
// A number that names the scrollable for its whole life and is never reused.
std::int64_t scrollId(QWidget* widget);
// Alive and shown.
bool isAttached(const QWidget* widget);

// Whether the tree under `root` shows content: an image (loaded or not), non-empty
// text or a texture. Stops at the first one found.
bool showsContent(const QWidget* root);

}  // namespace toolkit::widget_tree
