#pragma once

namespace toolkit {

// What a view shows, as the widget-tree query tells views apart: whether a page shows
// content yet, and how much of the window it covers.
enum class RenderKind {
    container,  // paints nothing itself, only holds children
    texture,    // video frames
    image,
    text,
    leaf,  // any other view that paints something of its own
};

// Implemented by custom-painted views whose kind the widget class alone does not tell.
class PaintedContent {
public:
    virtual ~PaintedContent() = default;
    virtual RenderKind paintedKind() const = 0;
    // For an image: whether it has loaded; for text: whether there is any.
    virtual bool paintedFilled() const { return true; }
};

// Implemented by views that scroll their content themselves rather than through a
// QAbstractScrollArea: their scroll position in logical pixels.
class ScrollingView {
public:
    virtual ~ScrollingView() = default;
    virtual double scrollPosition() const = 0;
};

}  // namespace toolkit
