#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>
#include <any>
#include <optional>
#include <string>

#include "toolkit/async/completer.h"
#include "toolkit/async/task.h"
#include "toolkit/ui/overlay_host.h"
#include "toolkit/ui/route_observer.h"

namespace toolkit {

class ModalLayer;

struct ModalOptions {
    // What route observers hear; none gives the observers the type name.
    std::optional<std::string> name;
    // Painted over the whole window under the content.
    QColor barrierColor = QColor(0, 0, 0, 0x8A);
    // A click on the barrier (outside the content) closes the route with no value.
    bool closeOnBarrierClick = true;
    // Where the content goes in the window; centred at its size hint when unset.
    OverlayPlacement placement;
};

// One open modal: a barrier over the whole window with its content on it. While it is
// on top it holds the keyboard focus, so keys and shortcuts of the window beneath
// stop until it closes. It closes once, whatever closes it: `close`, the barrier, or
// the window going (with no value).
class ModalRoute : public QWidget {
    Q_OBJECT
public:
    // The route a widget of its content belongs to, or null.
    static ModalRoute* of(const QWidget* inside);

    ~ModalRoute() override;

    // Closes the route with a value for `showModal<T>`'s waiter; a value of another
    // type than T reaches it as none.
    template <class T>
    void close(T value) {
        finish(std::any(std::move(value)));
    }
    // Closes the route with no value.
    void close() { finish(std::any()); }

    bool isClosed() const { return m_closed; }
    const RouteInfo& info() const { return m_info; }
    QWidget* content() const { return m_content; }
    // What it was closed with, once it is.
    [[nodiscard]] Task<std::any> result() const { return m_result.future(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    friend class ModalLayer;
    ModalRoute(ModalLayer* layer, QWidget* content, ModalOptions options);

    void finish(std::any value);
    void placeContent();

    QPointer<ModalLayer> m_layer;
    QPointer<QWidget> m_content;
    ModalOptions m_options;
    RouteInfo m_info;
    // Where the keyboard focus goes back to when the route closes.
    QPointer<QWidget> m_focusBefore;
    OverlayEntry m_entry;
    bool m_closed = false;
    bool m_barrierPressed = false;
    Completer<std::any> m_result;
};

}  // namespace toolkit
