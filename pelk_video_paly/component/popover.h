#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

#include "toolkit/ui/overlay_host.h"
#include "toolkit/ui/tween.h"

class QWidget;

namespace toolkit {
class HoverArea;
}

namespace pelk {

class PopoverLayer;

// A panel that shows beside its anchor while the pointer is over the anchor or the
// panel, on the window's overlay host (so it is not clipped by the anchor's parents).
// Its right edge stands `offset` px left of the anchor's right edge and its bottom
// edge `gap` px above the anchor's bottom edge. It grows from `alignment` over 300 ms
// and stays invisible for the first 62 % of that, so a pointer that only crosses the
// anchor shows nothing. Leaving both closes it 200 ms later, unless the pointer came
// back meanwhile. The owner's rebuild hands its `visible` input to `applyVisible`,
// which opens or closes the panel whatever the pointer does.
class Popover : public QObject {
    Q_OBJECT
public:
    static constexpr std::int64_t kCloseDelayMs = 200;
    static constexpr std::int64_t kAnimationMs = 300;

    using ContentFactory = std::function<QWidget*()>;

    // Attached to `anchor`: its child, ending with it. The content is made when the
    // panel first opens (and again after the anchor hid, which takes it away).
    Popover(QWidget* anchor, double offset, double gap, ContentFactory content,
            Qt::Alignment alignment = Qt::AlignCenter);
    ~Popover() override;

    // Open from the first frame of the opening to the last of the closing.
    bool isOpen() const;
    // Open and done growing.
    bool isFullyOpen() const { return isOpen() && m_t.value() >= 1.0; }
    // The growth t (0 closed, 1 open) and the opacity drawn at it.
    double progress() const { return m_t.value(); }
    double contentOpacity() const { return opacityAt(m_t.value()); }
    static double opacityAt(double t);
    bool isHovering() const { return m_hovering; }
    // The panel, made on the first opening; null before.
    QWidget* content() const;
    // The panel's rectangle in window coordinates at full size.
    QRect contentGeometry() const;

    // The owner's rebuild: towards open when `visible`, towards closed otherwise.
    void applyVisible(bool visible);
    // Makes the content again (what it shows changed) when it exists.
    void remakeContent();
    // The content's mask changed: the open panel takes the pointer only inside it.
    void updateMask();
    // Closed at once, without `onExit`.
    void close();
    // Moves the panel's right edge (an owner whose panels differ in width).
    void setOffset(double offset);
    double offset() const { return m_offset; }

    void onEnter(std::function<void()> handler) { m_onEnter = std::move(handler); }
    void onExit(std::function<void()> handler) { m_onExit = std::move(handler); }
    // Called each time the pointer enters the content (not the anchor).
    void onContentEnter(std::function<void()> handler) { m_onContentEnter = std::move(handler); }

private:
    friend class PopoverLayer;
    void entered(bool content);
    void left();
    void animateTo(double target);
    void frame(double t);
    bool ensureLayer();
    toolkit::HoverArea* watch(QWidget* widget, bool content);

    QPointer<QWidget> m_anchor;
    double m_offset;
    double m_gap;
    Qt::Alignment m_alignment;
    ContentFactory m_content;
    QPointer<PopoverLayer> m_layer;
    // The current layer's identity, compared and never dereferenced: while QWidget's own
    // destructor announces a layer's end, `m_layer` still names it but no longer as a
    // PopoverLayer, so it cannot be read then.
    const QObject* m_layerObject = nullptr;
    QPointer<toolkit::HoverArea> m_layerHover;
    toolkit::OverlayEntry m_entry;
    toolkit::Tween m_t;
    toolkit::ScopedTimer m_settle;
    bool m_hovering = false;
    std::function<void()> m_onEnter;
    std::function<void()> m_onExit;
    std::function<void()> m_onContentEnter;
};

}  // namespace pelk
