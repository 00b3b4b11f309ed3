/*
 * Lays widgets over a top-level window and keeps each at the rectangle its placement gives.
 * insert() creates a state shared by the host's list and the handles, whose onScreen flag tells
 * both whether the entry still lives. Event filters on the window and on the anchors with their
 * parents drive the rest: moves and resizes place entries again, a hidden anchor takes its entry
 * off, and a new child widget has the entries raised again. An entry ends through take(), its
 * content's destruction or the host's end, and each of these clears the flag.
 */
#include "toolkit/ui/overlay_host.h"

#include <QChildEvent>
#include <QEvent>
#include <QWidget>
#include <algorithm>

namespace toolkit {

namespace detail {
// Handles may outlive the entry, its content and its host, so the widgets and the host are held by
// guarded pointers that turn null when those die.
struct OverlayEntryState {
    QPointer<QWidget> content;
    QPointer<QWidget> anchor;
    OverlayPlacement placement;
    bool onScreen = false;
    QPointer<OverlayHost> host;
};
}  // namespace detail

using detail::OverlayEntryState;

namespace {
bool isAncestorOrSelf(const QWidget* ancestor, const QWidget* widget) {
    for (auto* w = widget; w != nullptr; w = w->parentWidget())
        if (w == ancestor) return true;
    return false;
}
}  // namespace

// ---- OverlayEntry ------------------------------------------------------------------

void OverlayEntry::remove() {
    if (!isOnScreen()) return;
    m_state->host->take(*m_state);
}

bool OverlayEntry::isOnScreen() const {
    // The host is checked as well, because remove() and relayout() call through it.
    return m_state && m_state->onScreen && m_state->host && m_state->content;
}

void OverlayEntry::relayout() {
    if (isOnScreen()) m_state->host->place(*m_state);
}

QWidget* OverlayEntry::content() const {
    return isOnScreen() ? m_state->content.data() : nullptr;
}

// ---- OverlayHost -------------------------------------------------------------------

OverlayHost& OverlayHost::of(QWidget* widget) {
    Q_ASSERT(widget != nullptr);
    QWidget* window = widget->window();
    if (auto* host = window->findChild<OverlayHost*>(QString(), Qt::FindDirectChildrenOnly)) return *host;
    return *new OverlayHost(window);
}

OverlayHost::OverlayHost(QWidget* window) : QObject(window), m_window(window) {
    m_window->installEventFilter(this);
}

OverlayHost::~OverlayHost() {
    for (auto& entry : m_entries) {
        entry->onScreen = false;
        if (entry->content) entry->content->deleteLater();
    }
    for (auto& w : m_watched)
        if (w) w->removeEventFilter(this);
}

OverlayEntry OverlayHost::insert(QWidget* content, OverlayPlacement placement, OverlayOptions options) {
    Q_ASSERT(content != nullptr);
    auto entry = std::make_shared<OverlayEntryState>();
    entry->content = content;
    entry->placement = std::move(placement);
    entry->host = this;
    // An anchor in another window has no position in this one, so it is dropped and the entry is
    // placed against the whole window.
    if (options.anchor != nullptr && options.anchor->window() == m_window) entry->anchor = options.anchor;

    content->setParent(m_window);
    content->setAttribute(Qt::WA_TransparentForMouseEvents, options.passThrough);
    // isVisibleTo() leaves aside whether the window itself is shown, so an entry can be inserted
    // before the window appears.
    if (entry->anchor && !entry->anchor->isVisibleTo(m_window)) {
        // Nothing to hang it on: the entry is born gone, as it would go the moment the
        // anchor hid.
        content->deleteLater();
        return OverlayEntry(entry);
    }

    entry->onScreen = true;
    m_entries.push_back(entry);
    // Weak, so that the connections below do not keep the state alive after the list and the
    // handles let go of it.
    std::weak_ptr<OverlayEntryState> weak = entry;
    connect(content, &QObject::destroyed, this, [this, weak] {
        if (auto e = weak.lock()) {
            e->onScreen = false;
            // Off the list before unwatchAnchor(), which would otherwise count this entry as still
            // using the anchor.
            std::erase(m_entries, e);
            if (e->anchor) unwatchAnchor(e->anchor);
        }
    });
    if (entry->anchor) {
        watchAnchor(entry->anchor);
        connect(entry->anchor, &QObject::destroyed, this, [this, weak] {
            // The connection outlasts take(), and a handle may still hold the state, hence the
            // check of the flag.
            if (auto e = weak.lock(); e && e->onScreen) take(*e);
        });
    }
    place(*entry);
    // Moving a widget to a new parent hides it, so it has to be shown again, by now at its final
    // place.
    content->show();
    restack();
    return OverlayEntry(entry);
}

std::vector<OverlayEntry> OverlayHost::entries() const {
    std::vector<OverlayEntry> out;
    for (const auto& e : m_entries) out.push_back(OverlayEntry(e));
    return out;
}

void OverlayHost::place(OverlayEntryState& entry) {
    if (!entry.content) return;
    QRect anchorRect = m_window->rect();
    // An anchor at (10, 5) in a panel at (100, 200) of the window gives (110, 205).
    if (entry.anchor) anchorRect = QRect(entry.anchor->mapTo(m_window, QPoint(0, 0)), entry.anchor->size());
    // An entry without a placement covers its anchor, or the whole window when it has none.
    entry.content->setGeometry(entry.placement ? entry.placement(m_window->size(), anchorRect) : anchorRect);
}

void OverlayHost::take(OverlayEntryState& entry) {
    entry.onScreen = false;
    auto keep =
        std::find_if(m_entries.begin(), m_entries.end(), [&](const auto& e) { return e.get() == &entry; });
    // The list may hold the last reference to the state behind `entry`; this copy keeps it alive
    // until the end of the method.
    std::shared_ptr<OverlayEntryState> self;
    if (keep != m_entries.end()) {
        self = *keep;
        m_entries.erase(keep);
    }
    if (entry.content) {
        // The content is deleted later, and its destroyed handler would then release the anchor a
        // second time.
        QObject::disconnect(entry.content, &QObject::destroyed, this, nullptr);
        entry.content->hide();
        // Later, not now: the removal may come from inside the content's own handler.
        entry.content->deleteLater();
    }
    if (entry.anchor) unwatchAnchor(entry.anchor);
}

void OverlayHost::restack() {
    // Raising from oldest to newest leaves the newest on top. While the flag is set, a child event
    // on the window starts no second pass.
    m_restacking = true;
    for (const auto& e : m_entries)
        if (e->content) e->content->raise();
    m_restacking = false;
}

void OverlayHost::watchAnchor(QWidget* anchor) {
    for (QWidget* w = anchor; w != nullptr && w != m_window; w = w->parentWidget()) {
        const bool known =
            std::any_of(m_watched.begin(), m_watched.end(), [&](const auto& p) { return p == w; });
        // Anchors in the same panel share their parents, and each parent is listed once.
        if (known) continue;
        w->installEventFilter(this);
        m_watched.emplace_back(w);
    }
}

bool OverlayHost::anchorStillUsed(const QWidget* widget) const {
    return std::any_of(m_entries.begin(), m_entries.end(), [&](const auto& e) {
        return e->onScreen && e->anchor && isAncestorOrSelf(widget, e->anchor);
    });
}

void OverlayHost::unwatchAnchor(QWidget* anchor) {
    for (QWidget* w = anchor; w != nullptr && w != m_window; w = w->parentWidget()) {
        // With anchors X and Y in panel P, the end of X's only entry releases X, but P stays
        // watched for Y.
        if (anchorStillUsed(w)) continue;
        w->removeEventFilter(this);
        std::erase_if(m_watched, [&](const auto& p) { return !p || p == w; });
    }
}

void OverlayHost::onAnchorMoved(QObject* watched) {
    for (const auto& e : m_entries)
        if (e->anchor && isAncestorOrSelf(static_cast<QWidget*>(watched), e->anchor)) place(*e);
}

// When the window itself hides, its children get Hide events too, but they stay visible relative
// to it, so their entries are kept.
void OverlayHost::onAnchorHidden(QObject*) {
    // Copy first: taking an entry changes the list.
    const auto entries = m_entries;
    for (const auto& e : entries)
        if (e->onScreen && e->anchor && !e->anchor->isVisibleTo(m_window)) take(*e);
}

bool OverlayHost::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_window) {
        switch (event->type()) {
            case QEvent::Resize:
                // Anchored entries are placed here too; if the window's layout then moves an
                // anchor, the anchor's own event places its entry again.
                for (const auto& e : m_entries) place(*e);
                break;
            case QEvent::ChildAdded:
                // A widget added later would stack above the overlay.
                if (!m_restacking && static_cast<QChildEvent*>(event)->child()->isWidgetType()) restack();
                break;
            default:
                break;
        }
        return false;
    }
    switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
            onAnchorMoved(watched);
            break;
        case QEvent::Hide:
            onAnchorHidden(watched);
            break;
        default:
            break;
    }
    // The filter only looks on: false lets the event go on to its widget.
    return false;
}

// ---- placements --------------------------------------------------------------------

namespace placements {

namespace {
// What the content asks for: its layout's hint, else the size it was given.
QSize wantedSize(const QWidget* content) {
    if (content == nullptr) return {};
    const QSize hint = content->sizeHint();
    return hint.isValid() ? hint : content->size();
}
}  // namespace

QRect fill(const QSize& window, const QRect&) {
    return QRect(QPoint(0, 0), window);
}

OverlayPlacement centered(QWidget* content) {
    // The function is stored and runs later, so it guards against the content having died by then.
    QPointer<QWidget> guard(content);
    return [guard](const QSize& window, const QRect&) {
        const QSize size = wantedSize(guard).boundedTo(window);
        return QRect(QPoint((window.width() - size.width()) / 2, (window.height() - size.height()) / 2),
                     size);
    };
}

OverlayPlacement below(QWidget* content, int gap) {
    QPointer<QWidget> guard(content);
    return [guard, gap](const QSize& window, const QRect& anchor) {
        const QSize size = wantedSize(guard);
        // QRect's centre rounds down, hence the + 1: an anchor at x 100, 80 wide, has its centre
        // at 139, and content 60 wide starts at 140 - 30 = 110.
        int x = anchor.center().x() + 1 - size.width() / 2;
        // The inner max keeps the upper bound from falling below 0, which std::clamp needs;
        // content wider than the window starts at 0.
        x = std::clamp(x, 0, std::max(0, window.width() - size.width()));
        // An anchor at y 500, 40 high, has its bottom at 539, so a gap of 8 gives 548. Content 100
        // high would end at 648; in a window 600 high it goes to 500 - 8 - 100 = 392 instead.
        int y = anchor.bottom() + 1 + gap;
        // No room under an anchor at the window's bottom (the control bar): above it.
        if (y + size.height() > window.height()) y = std::max(0, anchor.top() - gap - size.height());
        return QRect(QPoint(x, y), size);
    };
}

}  // namespace placements

}  // namespace toolkit
