#include "toolkit/ui/modal_route.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "toolkit/ui/modal_layer.h"

namespace toolkit {

namespace {
constexpr const char* kModalTypeName = "DialogRoute";
}

ModalRoute::ModalRoute(ModalLayer* layer, QWidget* content, ModalOptions options)
    : m_layer(layer), m_content(content), m_options(std::move(options)) {
    m_info = RouteInfo{m_options.name, kModalTypeName};
    // Takes the keys while open: what the window beneath would have done with them
    // (the video's shortcuts) waits until the route closes.
    setFocusPolicy(Qt::StrongFocus);
    if (m_content) {
        m_content->setParent(this);
        m_content->show();
    }
}

ModalRoute::~ModalRoute() {
    // The window is going with the route still open: whoever waits hears none. Nothing
    // is left to give the focus back to, and the host sees its entry go by itself.
    if (m_closed) return;
    m_closed = true;
    m_result.complete(std::any());
    if (m_layer) m_layer->popped(this, false);
}

ModalRoute* ModalRoute::of(const QWidget* inside) {
    for (auto* w = const_cast<QWidget*>(inside); w != nullptr; w = w->parentWidget())
        if (auto* route = qobject_cast<ModalRoute*>(w)) return route;
    return nullptr;
}

void ModalRoute::finish(std::any value) {
    if (m_closed) return;
    m_closed = true;
    m_result.complete(std::move(value));
    if (m_layer) m_layer->popped(this, true);
    m_entry.remove();
}

void ModalRoute::placeContent() {
    if (!m_content) return;
    if (m_options.placement) {
        m_content->setGeometry(m_options.placement(size(), rect()));
        return;
    }
    QSize wanted = m_content->sizeHint();
    if (!wanted.isValid()) wanted = m_content->size();
    wanted = wanted.boundedTo(size());
    m_content->setGeometry(
        QRect(QPoint((width() - wanted.width()) / 2, (height() - wanted.height()) / 2), wanted));
}

void ModalRoute::paintEvent(QPaintEvent*) {
    if (m_options.barrierColor.alpha() == 0) return;
    QPainter painter(this);
    painter.fillRect(rect(), m_options.barrierColor);
}

void ModalRoute::resizeEvent(QResizeEvent*) {
    placeContent();
}

// Content that ignores a press lets it reach the route: only a press and release both
// on the barrier itself close it.
void ModalRoute::mousePressEvent(QMouseEvent* event) {
    m_barrierPressed = !(m_content && m_content->geometry().contains(event->position().toPoint()));
    event->accept();
}

void ModalRoute::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    const bool onBarrier = !(m_content && m_content->geometry().contains(event->position().toPoint()));
    const bool click = std::exchange(m_barrierPressed, false) && onBarrier;
    if (click && m_options.closeOnBarrierClick) close();
}

void ModalRoute::wheelEvent(QWheelEvent* event) {
    event->accept();
}

void ModalRoute::keyPressEvent(QKeyEvent* event) {
    event->accept();
}

void ModalRoute::keyReleaseEvent(QKeyEvent* event) {
    event->accept();
}

bool ModalRoute::event(QEvent* event) {
    // Window-wide shortcuts ask the focus widget first: saying yes here keeps them from
    // firing beneath the route.
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

}  // namespace toolkit
