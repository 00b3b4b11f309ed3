#pragma once

#include <QObject>
#include <QPointer>
#include <any>
#include <optional>
#include <vector>

#include "toolkit/async/task.h"
#include "toolkit/ui/modal_route.h"
#include "toolkit/ui/route_observer.h"

class QWidget;

namespace toolkit {

// The stack of modal routes (dialogs, masks, the image preview) of one window, over
// its page "/". Routes are entries of the window's overlay host, newest on top. One
// layer per window, made on first use and gone with the window.
class ModalLayer : public QObject {
    Q_OBJECT
public:
    static ModalLayer& of(QWidget* widget);

    ~ModalLayer() override;

    // Opens a route holding `content` (the route takes it over). Its result is what
    // it was closed with.
    ModalRoute* push(QWidget* content, ModalOptions options = {});

    // The open routes, oldest first, and the one on top (null when none is open).
    std::vector<ModalRoute*> routes() const;
    ModalRoute* top() const;

    // The observer hears "/" and every open route as pushes at once, then each push
    // and pop. It must be removed before it dies.
    void addObserver(RouteObserver* observer);
    void removeObserver(RouteObserver* observer);

private:
    explicit ModalLayer(QWidget* window);
    friend class ModalRoute;

    void pushed(ModalRoute* route);
    void popped(ModalRoute* route, bool giveFocusBack);
    std::optional<RouteInfo> below(std::size_t index) const;

    QWidget* m_window;
    std::vector<QPointer<ModalRoute>> m_routes;
    std::vector<RouteObserver*> m_observers;
};

// Opens `content` as a modal route over `widget`'s window and completes when the route
// closes: with the value given to `ModalRoute::close`, or none when the barrier, a
// plain `close()` or the window's end closed it.
template <class T>
Task<std::optional<T>> showModal(QWidget* widget, QWidget* content, ModalOptions options = {}) {
    ModalRoute* route = ModalLayer::of(widget).push(content, std::move(options));
    Task<std::any> result = route->result();
    std::any value = co_await std::move(result);
    std::optional<T> out;
    if (auto* typed = std::any_cast<T>(&value)) out = *typed;
    co_return out;
}

}  // namespace toolkit
