/*
 * Reads a live widget tree on demand: each call looks at the widgets as they are at that moment,
 * and no copy of the tree is kept. One function classifies a single widget, another walks the
 * children that count as part of the tree, and the content search combines the two. The scrolling
 * functions treat Qt's scroll areas and views that implement ScrollingView alike. The one thing
 * written to a widget is its scroll id, stored as a dynamic property on first request.
 */
#include "toolkit/ui/widget_tree.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QFrame>
#include <QLabel>
#include <QMovie>
#include <QScrollBar>
#include <QVariant>
#include <typeinfo>
#include <vector>

namespace toolkit::widget_tree {
namespace {

constexpr const char* kScrollIdProperty = "_toolkit_scroll_id";

const QAbstractScrollArea* asScrollArea(const QWidget* widget) {
    return qobject_cast<const QAbstractScrollArea*>(widget);
}

// Exactly a QWidget or QFrame: a subclass may paint without declaring a meta-object.
bool isPlainContainer(const QWidget* widget) {
    const std::type_info& type = typeid(*widget);
    return type == typeid(QWidget) || type == typeid(QFrame);
}

}  // namespace

NodeKind kindOf(const QWidget* widget) {
    // Self-painting widgets are asked first, so their own answer wins even when they also derive
    // from a label or a button.
    if (const auto* painted = dynamic_cast<const PaintedContent*>(widget))
        return {painted->paintedKind(), painted->paintedFilled()};
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        if (!label->pixmap().isNull()) return {RenderKind::image, true};
        // A label playing a movie has no pixmap, so it would otherwise pass for empty text.
        if (const QMovie* movie = label->movie()) return {RenderKind::image, movie->isValid()};
        return {RenderKind::text, !label->text().isEmpty()};
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        if (!button->text().isEmpty()) return {RenderKind::text, true};
        // A button without text, such as one with only an icon, is a leaf and so does not count as
        // content in showsContent.
        return {RenderKind::leaf, true};
    }
    if (isPlainContainer(widget)) return {RenderKind::container, true};
    return {RenderKind::leaf, true};
}

QSize sizeOf(const QWidget* widget) {
    return widget->size();
}

QPoint offsetOf(const QWidget* widget) {
    // A window's pos() is in screen coordinates, not relative to a parent, so a window counts as
    // its own origin.
    return widget->isWindow() ? QPoint() : widget->pos();
}

void forEachChild(const QWidget* widget, const std::function<void(QWidget*)>& visit) {
    for (QObject* child : widget->children()) {
        if (!child->isWidgetType()) continue;
        auto* w = static_cast<QWidget*>(child);
        // isHidden() asks about the child itself: one that is invisible only because an ancestor
        // is hidden is still visited.
        if (w->isWindow() || w->isHidden()) continue;
        visit(w);
    }
}

bool hasVisibleChild(const QWidget* widget) {
    for (QObject* child : widget->children()) {
        if (!child->isWidgetType()) continue;
        const auto* w = static_cast<const QWidget*>(child);
        // Must stay the same test as in forEachChild, which cannot stop at the first match.
        if (!w->isWindow() && !w->isHidden()) return true;
    }
    return false;
}

bool isScrollable(const QWidget* widget) {
    return asScrollArea(widget) != nullptr || dynamic_cast<const ScrollingView*>(widget) != nullptr;
}

std::optional<double> scrollPosition(const QWidget* widget) {
    if (const auto* view = dynamic_cast<const ScrollingView*>(widget)) return view->scrollPosition();
    const auto* area = asScrollArea(widget);
    if (!area) return std::nullopt;
    // The axis it scrolls along: vertical unless only the horizontal bar has a range.
    const QScrollBar* vertical = area->verticalScrollBar();
    const QScrollBar* horizontal = area->horizontalScrollBar();
    // With a vertical range of 0 to 0 and a horizontal one of 0 to 500 the horizontal value is
    // returned; when neither bar has a range, the vertical one is.
    if (vertical->maximum() == vertical->minimum() && horizontal->maximum() != horizontal->minimum())
        return horizontal->value();
    return vertical->value();
}

std::int64_t scrollId(QWidget* widget) {
    const QVariant known = widget->property(kScrollIdProperty);
    // The id lives on the widget rather than in a table keyed by address, so a new widget at a
    // freed address gets a new number. Ids start at 1.
    if (known.isValid()) return known.toLongLong();
    static std::int64_t next = 0;
    const std::int64_t id = ++next;
    widget->setProperty(kScrollIdProperty, QVariant::fromValue<qlonglong>(id));
    return id;
}

bool isAttached(const QWidget* widget) {
    return widget != nullptr && widget->isVisible();
}

bool showsContent(const QWidget* root) {
    if (!root) return false;
    // Depth first with an explicit stack: the child pushed last, the topmost one, is searched
    // first. The root is examined even if it is hidden itself.
    std::vector<const QWidget*> stack{root};
    while (!stack.empty()) {
        const QWidget* node = stack.back();
        stack.pop_back();
        const NodeKind kind = kindOf(node);
        if (kind.kind == RenderKind::texture || kind.kind == RenderKind::image) return true;
        if (kind.kind == RenderKind::text && kind.filled) return true;
        forEachChild(node, [&stack](QWidget* child) { stack.push_back(child); });
    }
    return false;
}

}  // namespace toolkit::widget_tree
