/*
 * Draws an engine view into a widget and feeds it input. The constructor subscribes to the
 * controller's cursor and first-paint streams and, once the controller is initialised, to the
 * frames of its texture; a new frame schedules a repaint, and paintEvent then fetches the newest
 * image. In the other direction, mouse and wheel events go to the controller's setters, while show
 * and resize events report the surface size after the controller is ready. The controller is held
 * by a weak pointer, so the handlers test it first.
 */
#include "webview_sarn/webview.h"

#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "toolkit/texture/texture_registry.h"
#include "webview_sarn/pointer_mapping.h"

Q_LOGGING_CATEGORY(lcWebviewSarn, "pelk.webview.sarn")

namespace webview_sarn {
namespace {

bool isTouch(QInputDevice::DeviceType kind) {
    return kind == QInputDevice::DeviceType::TouchScreen;
}

QInputDevice::DeviceType deviceKindOf(const QPointerEvent* event) {
    return event->device() ? event->device()->type() : QInputDevice::DeviceType::Unknown;
}

}  // namespace

Webview::Webview(WebviewController* controller, QWidget* parent) : QWidget(parent), m_controller(controller) {
    // Without tracking, Qt sends moves only while a button is held, and the hover branch of
    // mouseMoveEvent would not run.
    setMouseTracking(true);
    setCursor(m_cursor);
    // The stream callbacks capture a weak pointer, so a call that comes after the widget is gone
    // does nothing.
    QPointer<Webview> self(this);
    m_cursorSubscription = controller->cursor().listen([self](Qt::CursorShape shape) {
        if (!self) return;
        self->m_cursor = shape;
        self->setCursor(shape);
    });
    m_firstPaintSubscription = controller->firstPaint().listen([self](std::monostate) {
        if (self) self->update();
    });
    connect(controller, &WebviewController::valueChanged, this, [this] {
        followTexture();
        update();
    });
    // Covers a controller initialised before this widget was made, whose valueChanged has already
    // been emitted.
    followTexture();
}

void Webview::followTexture() {
    // The texture id is valid only after initialisation. The isActive test keeps repeated
    // valueChanged signals from adding a second frame subscription.
    if (m_frameSubscription.isActive() || !m_controller || !m_controller->value().isInitialized) return;
    QPointer<Webview> self(this);
    m_frameSubscription =
        toolkit::TextureRegistry::instance().onFrameAvailable(m_controller->textureId(), [self] {
            if (self) self->update();
        });
}

Webview::~Webview() {
    m_cursorSubscription.cancel();
    m_firstPaintSubscription.cancel();
    m_frameSubscription.cancel();
    qCDebug(lcWebviewSarn) << "webview_sarn dispose() once";
}

// Uses the controller unchecked: reportSurfaceWhenReady tests it just before the call.
void Webview::sendSurface(QSizeF size, double devicePixelRatio) {
    m_controller->setSize(size, devicePixelRatio);
}

void Webview::reportSurface() {
    toolkit::detach(reportSurfaceWhenReady(QPointer<Webview>(this)));
}

// Static, with the view passed as a weak pointer, because the widget may be destroyed while the
// coroutine waits.
toolkit::Task<void> Webview::reportSurfaceWhenReady(QPointer<Webview> view) {
    if (!view || !view->m_controller) co_return;
    try {
        co_await view->m_controller->ready();
    } catch (...) {
        // A view whose engine did not start has no surface to report; the start's
        // failure is reported where it was awaited.
        co_return;
    }
    if (!view || !view->m_controller) co_return;
    // Read after the wait, so a resize during the start is reported at its latest size. The
    // surface is sent even when the size is unchanged; only the repaint depends on a change.
    const QSizeF size = view->size();
    if (size != view->m_lastSize) view->update();
    view->m_lastSize = size;
    view->sendSurface(size, view->devicePixelRatioF());
}

void Webview::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    reportSurface();
}

void Webview::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A resize while hidden is left to showEvent, which reports the size current by then.
    if (isVisible()) reportSurface();
}

bool Webview::lastDeviceWasTouch() const {
    return isTouch(m_lastDeviceKind);
}

void Webview::mousePressEvent(QMouseEvent* event) {
    if (!m_controller) return;
    m_lastDeviceKind = deviceKindOf(event);
    beforePointerDown();
    const auto& p = event->point(0);
    if (lastDeviceWasTouch()) {
        m_controller->setPointerUpdate(p.id(), PointerEventKind::down, event->position(),
                                       p.ellipseDiameters().width(), p.pressure());
        return;
    }
    const PointerButton button = pointerButtonFor(event->buttons());
    // On release, Qt's buttons() no longer contains the released button, so the one sent at the
    // press is kept under its point id for mouseReleaseEvent.
    m_pressedButtons[p.id()] = button;
    m_controller->setPointerButton(button, true);
}

void Webview::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_controller) return;
    m_lastDeviceKind = deviceKindOf(event);
    const auto& p = event->point(0);
    if (lastDeviceWasTouch()) {
        m_controller->setPointerUpdate(p.id(), PointerEventKind::up, event->position(),
                                       p.ellipseDiameters().width(), p.pressure());
        return;
    }
    const auto it = m_pressedButtons.find(p.id());
    // A release with no recorded press sends nothing to the engine.
    if (it == m_pressedButtons.end()) return;
    const PointerButton button = it->second;
    m_pressedButtons.erase(it);
    m_controller->setPointerButton(button, false);
}

void Webview::mouseMoveEvent(QMouseEvent* event) {
    if (!m_controller) return;
    if (event->buttons() == Qt::NoButton) {
        // Hover: a touch screen hovers only through the mouse it emulates.
        if (!lastDeviceWasTouch()) m_controller->setCursorPos(event->position());
        return;
    }
    m_lastDeviceKind = deviceKindOf(event);
    const auto& p = event->point(0);
    if (lastDeviceWasTouch()) {
        m_controller->setPointerUpdate(p.id(), PointerEventKind::update, event->position(),
                                       p.ellipseDiameters().width(), p.pressure());
    } else {
        m_controller->setCursorPos(event->position());
    }
}

void Webview::wheelEvent(QWheelEvent* event) {
    if (!m_controller) return;
    m_lastDeviceKind = deviceKindOf(event);
    // The two reversals cancel out: an angle of (0, 120) becomes a scroll delta of (0, -120), and
    // the engine gets (0, 120).
    if (event->phase() == Qt::NoScrollPhase) {
        // A wheel: its angle is positive when turned away from the user, which moves
        // towards the start of the content, so the scroll delta is its opposite.
        m_controller->setScrollDelta(engineScrollDelta(-QPointF(event->angleDelta())));
    } else if (event->phase() == Qt::ScrollUpdate) {
        // A trackpad gesture: the pixel delta follows the fingers.
        m_controller->setScrollDelta(enginePanDelta(QPointF(event->pixelDelta())));
    }
    // Accepted even for phases that send nothing, such as ScrollBegin, so the event does not go on
    // to a parent widget.
    event->accept();
}

void Webview::paintEvent(QPaintEvent*) {
    // Until the engine view runs, and before its first frame, the box stays empty.
    if (!m_controller || !m_controller->value().isInitialized) return;
    const QImage frame = toolkit::TextureRegistry::instance().latestFrame(m_controller->textureId());
    if (frame.isNull()) return;
    // The engine renders at the surface size in device pixels, so the frame is drawn
    // unfiltered into the view's box.
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // The target is in logical units, so a frame of another size, as can happen just after a
    // resize, is stretched to fill the box.
    painter.drawImage(rect(), frame);
}

}  // namespace webview_sarn
