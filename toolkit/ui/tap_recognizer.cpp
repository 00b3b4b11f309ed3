/*
 * Filters a widget's mouse events and sorts left-button presses into taps, double taps and drags.
 * A press records where it began, a move may turn it into a drag, and the release decides which
 * handler runs. Events it handles are consumed, so the target's own mouse handlers do not see
 * them.
 */
#include "toolkit/ui/tap_recognizer.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include "toolkit/core/error_handler.h"

namespace toolkit {

TapRecognizer::TapRecognizer(QWidget* target) : QObject(target), m_target(target) {
    target->installEventFilter(this);
}

bool TapRecognizer::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_target) return false;
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        // Qt sends this in place of the second press of a double click, so it must count as a
        // press.
        case QEvent::MouseButtonDblClick:
            return press(*static_cast<QMouseEvent*>(event));
        case QEvent::MouseMove:
            return move(*static_cast<QMouseEvent*>(event));
        case QEvent::MouseButtonRelease:
            return release(*static_cast<QMouseEvent*>(event));
        case QEvent::Hide:
        case QEvent::WindowDeactivate:
            cancel();
            return false;
        default:
            return false;
    }
}

bool TapRecognizer::press(const QMouseEvent& e) {
    if (e.button() != Qt::LeftButton) return false;
    m_pressed = true;
    m_dragging = false;
    // Must be read before the timer is cancelled on the next line, or a double tap would never be
    // noticed.
    m_secondPress = m_pendingTap.isActive();
    m_pendingTap.cancel();
    m_pressPos = e.position().toPoint();
    m_pressGlobal = e.globalPosition().toPoint();
    return true;
}

bool TapRecognizer::move(const QMouseEvent& e) {
    if (!m_pressed || !(e.buttons() & Qt::LeftButton)) return false;
    if (m_dragging) return true;
    if ((e.position().toPoint() - m_pressPos).manhattanLength() < QApplication::startDragDistance())
        return true;
    // Set before the handler runs, so that a move arriving while it is still busy does not start
    // the drag twice.
    m_dragging = true;
    m_secondPress = false;
    if (m_onDragStart)
        guardedCall("while handling a drag", [&] { m_onDragStart(m_pressPos, m_pressGlobal); });
    return true;
}

bool TapRecognizer::release(const QMouseEvent& e) {
    if (e.button() != Qt::LeftButton || !m_pressed) return false;
    m_pressed = false;
    const QPoint at = m_pressPos;
    if (m_dragging) {
        m_dragging = false;
        if (m_onDragEnd) guardedCall("while handling a drag", m_onDragEnd);
        return true;
    }
    if (m_secondPress) {
        m_secondPress = false;
        if (m_onDoubleTap) guardedCall("while handling a double tap", [&] { m_onDoubleTap(at); });
        return true;
    }
    // With nobody listening for double taps there is nothing to wait for: the tap fires at once,
    // and two quick clicks give two taps.
    if (!m_onDoubleTap) {
        if (m_onTap) guardedCall("while handling a tap", [&] { m_onTap(at); });
        return true;
    }
    m_pendingTap = Timer::singleShot(QApplication::doubleClickInterval(), this, [this, at] {
        if (m_onTap) guardedCall("while handling a tap", [&] { m_onTap(at); });
    });
    return true;
}

// Runs when the release may never arrive. A drag under way still reports its end, and a later
// release is ignored because no press is held.
void TapRecognizer::cancel() {
    if (m_dragging && m_onDragEnd) guardedCall("while handling a drag", m_onDragEnd);
    m_pressed = false;
    m_dragging = false;
    m_secondPress = false;
}

}  // namespace toolkit
