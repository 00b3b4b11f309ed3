#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <functional>

#include "toolkit/time/clock.h"

class QMouseEvent;
class QWidget;

namespace toolkit {

// Taps, double taps and drags of the left button on a widget (and on children that let
// the press through). With a double-tap handler a single tap waits out Qt's
// double-click interval after its release on the toolkit clock, and the two taps of a
// double tap fire the double tap alone. A press that moves the drag distance becomes a
// drag: `onDragStart` once, and no tap. A window move starts there, never on the press,
// or the press's release would be lost to the system's move loop.
class TapRecognizer : public QObject {
    Q_OBJECT
public:
    // Recognises on `target`; it is the target's child and ends with it.
    explicit TapRecognizer(QWidget* target);

    // Positions are in the target's coordinates.
    void onTap(std::function<void(QPoint)> handler) { m_onTap = std::move(handler); }
    void onDoubleTap(std::function<void(QPoint)> handler) { m_onDoubleTap = std::move(handler); }
    // The press's position in the target and on the screen.
    void onDragStart(std::function<void(QPoint local, QPoint global)> handler) {
        m_onDragStart = std::move(handler);
    }
    void onDragEnd(std::function<void()> handler) { m_onDragEnd = std::move(handler); }

    // A single tap waits for a possible second one.
    bool isTapPending() const { return m_pendingTap.isActive(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool press(const QMouseEvent& e);
    bool move(const QMouseEvent& e);
    bool release(const QMouseEvent& e);
    void cancel();

    QPointer<QWidget> m_target;
    std::function<void(QPoint)> m_onTap;
    std::function<void(QPoint)> m_onDoubleTap;
    std::function<void(QPoint, QPoint)> m_onDragStart;
    std::function<void()> m_onDragEnd;

    bool m_pressed = false;
    bool m_dragging = false;
    // The press follows a tap that still waits: its release makes the double tap.
    bool m_secondPress = false;
    QPoint m_pressPos;
    QPoint m_pressGlobal;
    ScopedTimer m_pendingTap;
};

}  // namespace toolkit
