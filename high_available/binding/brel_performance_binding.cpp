#include "high_available/binding/brel_performance_binding.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QTouchEvent>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>
#include <optional>

#include "high_available/binding/frame_timings.h"
#include "high_available/performance.h"
#include "toolkit/async/event_loop.h"
#include "toolkit/time/stopwatch.h"

namespace ha {
namespace {

std::optional<PointerEvent> pointerOf(QObject* watched, QEvent* event) {
    // A mouse event reaches the window first and then each widget it is sent on to:
    // only the window's delivery counts, once per input.
    const bool isWindow = watched->isWindowType();
    PointerEvent pointer;
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            pointer.kind = PointerEvent::Kind::down;
            break;
        case QEvent::MouseMove:
            pointer.kind = PointerEvent::Kind::move;
            break;
        case QEvent::MouseButtonRelease:
            pointer.kind = PointerEvent::Kind::up;
            break;
        case QEvent::Wheel:
            pointer.kind = PointerEvent::Kind::scroll;
            break;
        case QEvent::TouchBegin:
            pointer.kind = PointerEvent::Kind::down;
            break;
        case QEvent::TouchUpdate:
            pointer.kind = PointerEvent::Kind::move;
            break;
        case QEvent::TouchEnd:
            pointer.kind = PointerEvent::Kind::up;
            break;
        case QEvent::TouchCancel:
            pointer.kind = PointerEvent::Kind::cancel;
            break;
        default:
            return std::nullopt;
    }
    if (!isWindow) return std::nullopt;
    if (auto* single = dynamic_cast<QSinglePointEvent*>(event)) {
        pointer.position = single->position();
        pointer.buttons = static_cast<int>(single->buttons());
    } else if (auto* touch = dynamic_cast<QTouchEvent*>(event); touch && !touch->points().isEmpty()) {
        pointer.position = touch->points().first().position();
    }
    return pointer;
}

// A frame of a window is one delivery of its update request, to the window or to its
// top-level widget.
bool isWindowFrame(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::UpdateRequest) return false;
    if (watched->isWindowType()) return true;
    return watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow();
}

// The top-level widget a frame paints: the render tree's root.
QWidget* frameRoot(QObject* watched) {
    if (watched->isWidgetType()) return static_cast<QWidget*>(watched);
    auto* window = static_cast<QWindow*>(watched);
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->windowHandle() == window) return top;
    return nullptr;
}

void push(std::shared_ptr<BaseEvent> event) {
    if (Performance::exists()) Performance::instance().pushEvent(std::move(event));
}

}  // namespace

BrelPerformanceBinding::BrelPerformanceBinding() {
    if (auto* app = QCoreApplication::instance()) app->installEventFilter(this);
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QObject::connect(gui, &QGuiApplication::applicationStateChanged, this,
                         [this](Qt::ApplicationState state) { onApplicationStateChanged(state); });
    }
}

BrelPerformanceBinding::~BrelPerformanceBinding() {
    if (auto* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

void BrelPerformanceBinding::onApplicationStateChanged(Qt::ApplicationState state) {
    switch (state) {
        case Qt::ApplicationActive:
            push(std::make_shared<AppStatusEvent>(AppStatusEventType::appear));
            break;
        case Qt::ApplicationHidden:
        case Qt::ApplicationSuspended:
            push(std::make_shared<AppStatusEvent>(AppStatusEventType::disappear));
            break;
        case Qt::ApplicationInactive:
            break;
    }
}

bool BrelPerformanceBinding::eventFilter(QObject* watched, QEvent* event) {
    if (auto pointer = pointerOf(watched, event)) {
        toolkit::post([p = *pointer] { push(std::make_shared<UserInputEvent>(p)); });
        return false;
    }
    // The request reaches the widget window and, inside that delivery, its top-level
    // widget: one frame.
    if (m_inFrame || !isWindowFrame(watched, event)) return false;
    deliverFrame(watched, event);
    return true;
}

void BrelPerformanceBinding::deliverFrame(QObject* watched, QEvent* event) {
    QPointer<QObject> target = watched;
    QPointer<QWidget> root = frameRoot(watched);
    toolkit::Stopwatch stopwatch;
    stopwatch.start();
    push(std::make_shared<RenderEvent>(RenderEventType::beginFrame));
    // Delivered here rather than let through, so that the frame ends when painting
    // returns and work queued meanwhile does not count into it. Other filters and the
    // receiver see it as they would have.
    m_inFrame = true;
    if (target) QCoreApplication::sendEvent(target, event);
    m_inFrame = false;
    push(std::make_shared<RenderEvent>(RenderEventType::endFrame, QPointer<QObject>(root.data())));
    stopwatch.stop();
    // Qt paints and flushes in one go: the whole frame counts as build time.
    FrameTimings::instance().report({stopwatch.elapsedMicroseconds(), 0});
}

}  // namespace ha
