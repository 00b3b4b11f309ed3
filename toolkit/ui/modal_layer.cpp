/*
 * Keeps the stack of modal routes of one window and reports each opening and closing to the
 * observers. push() puts a route on the window's overlay host and records it; the route calls
 * popped() when it closes or is destroyed. The page "/" is not stored, but stands in as the route
 * below index 0.
 */
#include "toolkit/ui/modal_layer.h"

#include <QWidget>
#include <algorithm>

namespace toolkit {

namespace {
RouteInfo rootRoute() {
    return RouteInfo{std::string(kRootRouteName), "PageRoute"};
}
}  // namespace

ModalLayer& ModalLayer::of(QWidget* widget) {
    Q_ASSERT(widget != nullptr);
    QWidget* window = widget->window();
    // Direct children only: a dialog window under this one may have a layer of its own.
    if (auto* layer = window->findChild<ModalLayer*>(QString(), Qt::FindDirectChildrenOnly)) return *layer;
    return *new ModalLayer(window);
}

ModalLayer::ModalLayer(QWidget* window) : QObject(window), m_window(window) {}

ModalLayer::~ModalLayer() = default;

ModalRoute* ModalLayer::push(QWidget* content, ModalOptions options) {
    auto* route = new ModalRoute(this, content, std::move(options));
    // Read first, since the route or its content takes the focus further down.
    route->m_focusBefore = m_window->focusWidget();
    route->m_entry = OverlayHost::of(m_window).insert(route, placements::fill);
    // Comes after insert(), which gives the route the window's size that the content is placed in.
    route->placeContent();
    pushed(route);
    // The content may want a field of its own focused; otherwise the route holds it.
    if (content == nullptr || content->focusWidget() == nullptr) route->setFocus(Qt::OtherFocusReason);
    return route;
}

std::vector<ModalRoute*> ModalLayer::routes() const {
    std::vector<ModalRoute*> out;
    for (const auto& r : m_routes)
        if (r) out.push_back(r.data());
    return out;
}

ModalRoute* ModalLayer::top() const {
    const auto open = routes();
    return open.empty() ? nullptr : open.back();
}

std::optional<RouteInfo> ModalLayer::below(std::size_t index) const {
    return index == 0 ? rootRoute() : m_routes[index - 1]->info();
}

void ModalLayer::pushed(ModalRoute* route) {
    m_routes.emplace_back(route);
    const auto previous = below(m_routes.size() - 1);
    for (auto* o : m_observers) o->didPush(route->info(), previous);
}

void ModalLayer::popped(ModalRoute* route, bool giveFocusBack) {
    // Dead routes go first, so that the neighbours looked up at index - 1 and index + 1 are not
    // null.
    std::erase_if(m_routes, [](const auto& r) { return r.isNull(); });
    auto it = std::find(m_routes.begin(), m_routes.end(), route);
    if (it == m_routes.end()) return;
    const auto index = static_cast<std::size_t>(it - m_routes.begin());
    const bool wasTop = index + 1 == m_routes.size();
    const auto previous = below(index);
    QPointer<QWidget> focusBefore = route->m_focusBefore;
    // A route above it that would give the focus back to it gives it further down.
    if (!wasTop) {
        // Say A opened with the focus in field F, and B opened over A with the focus in A. If A
        // closes first, B now remembers F and gives the focus back there.
        auto& above = m_routes[index + 1]->m_focusBefore;
        if (!above || above == route || route->isAncestorOf(above)) above = focusBefore;
    }
    // Erased before the observers hear of it, so routes() and top() no longer show the route to
    // them.
    m_routes.erase(it);
    for (auto* o : m_observers) o->didPop(route->info(), previous);
    // A route closed beneath another leaves the focus with the one above. A widget that died or
    // moved to another window meanwhile gets none.
    if (giveFocusBack && wasTop && focusBefore && focusBefore->window() == m_window)
        focusBefore->setFocus(Qt::OtherFocusReason);
}

void ModalLayer::addObserver(RouteObserver* observer) {
    if (std::find(m_observers.begin(), m_observers.end(), observer) != m_observers.end()) return;
    m_observers.push_back(observer);
    // With A and B open, a new observer hears "/" over nothing, A over "/" and B over A.
    observer->didPush(rootRoute(), std::nullopt);
    for (std::size_t i = 0; i < m_routes.size(); ++i)
        if (m_routes[i]) observer->didPush(m_routes[i]->info(), below(i));
}

void ModalLayer::removeObserver(RouteObserver* observer) {
    std::erase(m_observers, observer);
}

}  // namespace toolkit
