/*
 * Carries out window operations on one top-level widget and reports that widget's events as
 * WindowEvents. Most operations go straight to the widget, but those that alter window flags pass
 * through changeFlags, which keeps a shown window on the screen. In the other direction an event
 * filter on the widget feeds the sink and lets a callback refuse a close. The widget is watched,
 * not owned, so it may be destroyed before this object.
 */
#include "toolkit/window/widget_window_host.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QWindow>
#include <QWindowStateChangeEvent>
#include <stdexcept>

namespace toolkit {

WidgetWindowHost::WidgetWindowHost(QWidget* window) : m_window(window) {
    window->installEventFilter(this);
}

WidgetWindowHost::~WidgetWindowHost() {
    // When the widget went first, the QPointer is null and there is no filter left to remove.
    if (m_window) m_window->removeEventFilter(this);
}

// Replaces both callbacks together. An empty sink drops the events; an empty closeAllowed lets
// every close through.
void WidgetWindowHost::setEventSink(std::function<void(WindowEvent)> sink,
                                    std::function<bool()> closeAllowed) {
    m_sink = std::move(sink);
    m_closeAllowed = std::move(closeAllowed);
}

QWidget& WidgetWindowHost::widget() const {
    // Operations on a destroyed window end in this exception instead of a null dereference.
    if (!m_window) throw std::logic_error("the window is gone");
    return *m_window;
}

void WidgetWindowHost::emitEvent(WindowEvent event) {
    if (m_sink) m_sink(event);
}

QRect WidgetWindowHost::bounds() const {
    return widget().geometry();
}

void WidgetWindowHost::setBounds(const QRect& bounds) {
    widget().setGeometry(bounds);
}

void WidgetWindowHost::setMinimumSize(const QSize& size) {
    widget().setMinimumSize(size);
}

void WidgetWindowHost::setMaximumSize(const QSize& size) {
    widget().setMaximumSize(size);
}

QRect WidgetWindowHost::screenArea() const {
    const QScreen* screen = widget().screen();
    // The available geometry leaves out space reserved by panels and docks. With no screen at all
    // the result is an empty rectangle.
    if (!screen) screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

void WidgetWindowHost::show() {
    widget().show();
}

void WidgetWindowHost::hide() {
    widget().hide();
}

bool WidgetWindowHost::isVisible() const {
    return widget().isVisible();
}

void WidgetWindowHost::focus() {
    // Raising changes only the stacking order; activating is what asks for the keyboard focus.
    widget().raise();
    widget().activateWindow();
}

void WidgetWindowHost::minimize() {
    widget().setWindowState(widget().windowState() | Qt::WindowMinimized);
}

void WidgetWindowHost::maximize() {
    // The minimized bit has to go, or the window would stay minimized with the maximized bit
    // merely added. Other bits, such as full screen, are kept.
    widget().setWindowState((widget().windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
}

void WidgetWindowHost::restore() {
    // Full screen is left alone: a window that is both maximized and full screen stays full
    // screen.
    widget().setWindowState(widget().windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
}

bool WidgetWindowHost::isMaximized() const {
    return widget().windowState().testFlag(Qt::WindowMaximized);
}

bool WidgetWindowHost::isFullScreen() const {
    return widget().windowState().testFlag(Qt::WindowFullScreen);
}

void WidgetWindowHost::setFullScreen(bool on) {
    auto state = widget().windowState();
    // Touches only the full-screen bit, so a maximized window is still marked maximized when it
    // leaves full screen.
    widget().setWindowState(on ? state | Qt::WindowFullScreen : state & ~Qt::WindowFullScreen);
}

void WidgetWindowHost::close() {
    // Sends a close event, which passes through eventFilter, so closeAllowed can refuse this call
    // just as it can the user's own close.
    widget().close();
}

void WidgetWindowHost::changeFlags(Qt::WindowFlags flags) {
    auto& w = widget();
    // Setting flags on a widget can hide it or reach the native window, so an unchanged set stops
    // here.
    if (w.windowFlags() == flags) return;
    QWindow* handle = w.windowHandle();
    // Nothing is on the screen to lose here, so the widget's ordinary flag change will do.
    if (!w.isVisible() || !handle) {
        w.setWindowFlags(flags);
        return;
    }
    // A shown window takes the new hints where it is. A widget's own flag change hides it
    // and shows it again, and X11 then makes a new native window for a changed stay-on-top
    // hint: the window lost its picture and the player took the hiding for a pause.
    w.overrideWindowFlags(flags);
    // overrideWindowFlags only records the flags on the widget; the native window has to be told
    // separately. Both are needed, since the setters here compute the next flags from the widget's
    // record.
    handle->setFlags(flags);
}

bool WidgetWindowHost::isAlwaysOnTop() const {
    return widget().windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

void WidgetWindowHost::setAlwaysOnTop(bool on) {
    changeFlags(widget().windowFlags().setFlag(Qt::WindowStaysOnTopHint, on));
}

void WidgetWindowHost::setAlwaysOnBottom(bool on) {
    changeFlags(widget().windowFlags().setFlag(Qt::WindowStaysOnBottomHint, on));
}

void WidgetWindowHost::setSkipTaskbar(bool skip) {
    // A tool window stays off the taskbar; the window type is the low part of the flags.
    const auto hints = widget().windowFlags() & ~Qt::WindowType_Mask;
    // The old type must be cleared first because the types share bits: Qt::Window is 0x1 and
    // Qt::Tool is 0xb, so adding Window to a tool window would leave it a tool window.
    changeFlags(hints | (skip ? Qt::Tool : Qt::Window));
}

void WidgetWindowHost::setHasShadow(bool on) {
    // The hint means no shadow, hence the inversion.
    changeFlags(widget().windowFlags().setFlag(Qt::NoDropShadowWindowHint, !on));
}

void WidgetWindowHost::setOpacity(double opacity) {
    widget().setWindowOpacity(opacity);
}

void WidgetWindowHost::setBackgroundColor(const QColor& color) {
    auto& w = widget();
    // A colour that is not fully opaque needs a window with an alpha channel: alpha 254 turns the
    // attribute on, 255 turns it off.
    w.setAttribute(Qt::WA_TranslucentBackground, color.alpha() < 255);
    QPalette palette = w.palette();
    palette.setColor(QPalette::Window, color);
    w.setPalette(palette);
}

void WidgetWindowHost::setTitleBarStyle(TitleBarStyle style) {
    changeFlags(widget().windowFlags().setFlag(Qt::FramelessWindowHint, style == TitleBarStyle::hidden));
}

void WidgetWindowHost::setTitle(const QString& title) {
    widget().setWindowTitle(title);
}

void WidgetWindowHost::startDragging() {
    // Without a native window, which a widget may lack until it is first shown, there is nothing
    // to move and the call does nothing.
    if (auto* handle = widget().windowHandle()) handle->startSystemMove();
}

bool WidgetWindowHost::eventFilter(QObject* watched, QEvent* event) {
    // Returning false lets the event continue to its receiver; the only event held back below is a
    // refused close.
    if (watched != m_window) return false;
    switch (event->type()) {
        case QEvent::WindowActivate:
            emitEvent(WindowEvent::focus);
            break;
        case QEvent::WindowDeactivate:
            emitEvent(WindowEvent::blur);
            break;
        case QEvent::Resize:
            emitEvent(WindowEvent::resize);
            break;
        case QEvent::Move:
            emitEvent(WindowEvent::move);
            break;
        case QEvent::WindowStateChange: {
            // The event carries the state before the change and the widget already has the new
            // one. Each bit is compared by itself, so one change can raise two events: from
            // maximized only to full screen only gives enterFullScreen, then unmaximize.
            // Minimizing alone raises neither.
            const auto before = static_cast<QWindowStateChangeEvent*>(event)->oldState();
            const auto now = m_window->windowState();
            if (before.testFlag(Qt::WindowFullScreen) != now.testFlag(Qt::WindowFullScreen)) {
                emitEvent(now.testFlag(Qt::WindowFullScreen) ? WindowEvent::enterFullScreen
                                                             : WindowEvent::leaveFullScreen);
            }
            if (before.testFlag(Qt::WindowMaximized) != now.testFlag(Qt::WindowMaximized)) {
                emitEvent(now.testFlag(Qt::WindowMaximized) ? WindowEvent::maximize
                                                            : WindowEvent::unmaximize);
            }
            break;
        }
        case QEvent::Close:
            if (m_closeAllowed && !m_closeAllowed()) {
                // Ignoring the event is what keeps the window open, and returning true keeps it
                // from the widget's own closeEvent. The sink hears of the close only after the
                // refusal is set; an allowed close goes on to the widget without a WindowEvent
                // from here.
                event->ignore();
                emitEvent(WindowEvent::close);
                return true;
            }
            break;
        default:
            break;
    }
    return false;
}

}  // namespace toolkit
