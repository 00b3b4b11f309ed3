/*
 * Installs one event filter on the target and, recursively, on its child widgets, and turns their
 * events into enter, move and leave calls. Enter and leave are taken from the target itself, while
 * moves may come from a nested child and are mapped to the target's coordinates. m_hovered keeps
 * the calls paired, whichever of enter or move arrives first.
 */
#include "toolkit/ui/hover_area.h"

#include <QChildEvent>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QWidget>

#include "toolkit/core/error_handler.h"

namespace toolkit {

HoverArea::HoverArea(QWidget* target)
    : QObject(target), m_target(target), m_targetType(target->metaObject()) {
    watch(target);
}

// QWidget's destructor sends a widget under the pointer a last leave, when the target's
// own class is already gone and its meta-type is back to a base: the handlers, which
// reach into that class, must not run then.
bool HoverArea::targetBeingDestroyed() {
    const QMetaObject* now = m_target->metaObject();
    // True when the type has gone back to a base of the recorded one. A change towards a more
    // derived type is construction still under way, and is recorded instead.
    if (now != m_targetType && m_targetType->inherits(now)) return true;
    m_targetType = now;
    return false;
}

void HoverArea::watch(QWidget* widget) {
    // Without tracking, Qt sends moves only while a button is held.
    widget->setMouseTracking(true);
    widget->installEventFilter(this);
    for (auto* child : widget->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) watch(child);
}

void HoverArea::setCursor(std::optional<Qt::CursorShape> shape) {
    if (!m_target) return;
    if (shape)
        m_target->setCursor(*shape);
    else
        m_target->unsetCursor();
}

void HoverArea::moved(QWidget* from, const QPointF& local, QEvent* event) {
    const auto* e = static_cast<QMouseEvent*>(event);
    const QPointF global = e->globalPosition();
    // Both must match: a later move at the same spot has a new timestamp and is still reported.
    if (global == m_lastGlobal && static_cast<qint64>(e->timestamp()) == m_lastTimestamp) return;
    m_lastGlobal = global;
    m_lastTimestamp = static_cast<qint64>(e->timestamp());
    // A move on the target keeps its fractional position; one from a child is rounded to whole
    // pixels before mapping.
    const QPointF inTarget = from == m_target ? local : QPointF(from->mapTo(m_target, local.toPoint()));
    if (!m_hovered) {
        // A move can come before the enter (a child shown under a still pointer).
        m_hovered = true;
        if (m_onEnter) guardedCall("while handling a hover", [&] { m_onEnter(inTarget); });
    }
    if (m_onMove) guardedCall("while handling a hover", [&] { m_onMove(inTarget); });
}

bool HoverArea::eventFilter(QObject* watched, QEvent* event) {
    // The null check comes first because targetBeingDestroyed() dereferences m_target.
    if (!m_target || !watched->isWidgetType() || targetBeingDestroyed()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    switch (event->type()) {
        case QEvent::ChildAdded: {
            auto* child = static_cast<QChildEvent*>(event)->child();
            // The new child gets the filter too, so widgets added to it later are caught by this
            // same case.
            if (child->isWidgetType()) watch(static_cast<QWidget*>(child));
            break;
        }
        case QEvent::Enter:
            if (widget == m_target && !m_hovered) {
                m_hovered = true;
                if (m_onEnter) {
                    const QPointF at = static_cast<QEnterEvent*>(event)->position();
                    guardedCall("while handling a hover", [&] { m_onEnter(at); });
                }
            }
            break;
        case QEvent::Leave:
            if (widget == m_target && m_hovered) {
                m_hovered = false;
                if (m_onLeave) guardedCall("while handling a hover", m_onLeave);
            }
            break;
        case QEvent::MouseMove:
            moved(widget, static_cast<QMouseEvent*>(event)->position(), event);
            break;
        default:
            break;
    }
    // Events are observed and never consumed, so the widgets still handle them.
    return false;
}

}  // namespace toolkit
