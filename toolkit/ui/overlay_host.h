#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace toolkit {

class OverlayHost;

// Where an entry goes: from the window's size and its anchor's rectangle (window
// coordinates; the whole window when there is no anchor) to the entry's rectangle in
// window coordinates. Runs again whenever either changes.
using OverlayPlacement = std::function<QRect(const QSize& window, const QRect& anchor)>;

struct OverlayOptions {
    // The entry follows this widget, and goes when it is hidden or destroyed.
    QWidget* anchor = nullptr;
    // Every pointer event goes through to what lies beneath (toasts, tooltips).
    bool passThrough = false;
};

namespace detail {
struct OverlayEntryState;
}

// A handle on one entry of an overlay host. Copies refer to the same entry; a
// default-constructed handle, or one whose entry went, is simply not on screen.
class OverlayEntry {
public:
    OverlayEntry() = default;

    // Takes the entry off the window; its content is deleted. Safe to call again.
    void remove();
    bool isOnScreen() const;
    // Places the entry again (its content's size may have changed).
    void relayout();
    QWidget* content() const;

    explicit operator bool() const { return isOnScreen(); }

private:
    friend class OverlayHost;
    explicit OverlayEntry(std::shared_ptr<detail::OverlayEntryState> state) : m_state(std::move(state)) {}
    std::shared_ptr<detail::OverlayEntryState> m_state;
};

// The layer over a top-level window's content where toasts, pop-ups, hover cards and
// tooltips live: it paints outside any widget's bounds and never takes a click itself.
// Each entry's content becomes a child of the window, stacked above everything else,
// newest on top. One host per window, made on first use and gone with the window.
class OverlayHost : public QObject {
    Q_OBJECT
public:
    // The host of `widget`'s window.
    static OverlayHost& of(QWidget* widget);

    ~OverlayHost() override;

    // Puts `content` on the window (the host takes it over) at the rectangle `placement`
    // gives. An anchor that is hidden already gives an entry that is not on screen.
    OverlayEntry insert(QWidget* content, OverlayPlacement placement, OverlayOptions options = {});

    QWidget* window() const { return m_window; }
    // The entries on screen, oldest first.
    std::vector<OverlayEntry> entries() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit OverlayHost(QWidget* window);
    friend class OverlayEntry;

    void place(detail::OverlayEntryState& entry);
    void take(detail::OverlayEntryState& entry);
    void restack();
    void watchAnchor(QWidget* anchor);
    void unwatchAnchor(QWidget* anchor);
    bool anchorStillUsed(const QWidget* anchor) const;
    void onAnchorMoved(QObject* watched);
    void onAnchorHidden(QObject* watched);

    QWidget* m_window;
    std::vector<std::shared_ptr<detail::OverlayEntryState>> m_entries;
    // Each anchor and every widget between it and the window: a move of any of them
    // moves the anchor in window coordinates.
    std::vector<QPointer<QWidget>> m_watched;
    bool m_restacking = false;
};

// Common placements.
namespace placements {
// The whole window.
QRect fill(const QSize& window, const QRect& anchor);
// Centred in the window at the content's size hint.
OverlayPlacement centered(QWidget* content);
// Below the anchor, centred on it horizontally, `gap` pixels under its bottom edge,
// kept inside the window (above the anchor where the window ends under it).
OverlayPlacement below(QWidget* content, int gap);
}  // namespace placements

}  // namespace toolkit
