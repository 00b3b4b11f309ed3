/*
 * Keeps the selected tab and a fractional position that moves between tabs by click, swipe or
 * direct set. A click selects first and then moves, while a swipe goes through dragTo and settle
 * and selects on arrival. Both moves run on one tween and finish in moveDone. While a click's move
 * runs, dragTo and settle do nothing.
 */
#include "toolkit/ui/tab_controller.h"

#include <algorithm>

namespace toolkit {

TabController::TabController(int length, int initialIndex, QObject* parent)
    : QObject(parent),
      m_length(std::max(0, length)),
      m_index(clamp(initialIndex)),
      m_previousIndex(m_index),
      m_move(this, kSwitchMs, curves::easeInOut) {
    m_move.onValue([this](double) { Q_EMIT positionChanged(); });
    m_move.onDone([this] { moveDone(); });
}

int TabController::clamp(int index) const {
    return m_length == 0 ? 0 : std::clamp(index, 0, m_length - 1);
}

// A held drag wins over a running move, and at rest the index is the answer. Halfway through a
// move from 0 to 2 this gives 1.0.
double TabController::position() const {
    if (m_dragPosition) return *m_dragPosition;
    if (m_moveKind == Move::none) return m_index;
    return m_from + (m_to - m_from) * m_move.value();
}

void TabController::animateTo(int index) {
    index = clamp(index);
    if (index == m_index || m_length == 0) return;
    // Read before select: at rest the position is the index itself, so afterwards start and target
    // would be equal and nothing would slide.
    const double from = position();
    select(index);
    m_changing = true;
    startMove(Move::click, from, index);
    notify();
}

void TabController::setIndex(int index) {
    index = clamp(index);
    m_dragPosition.reset();
    if (m_moveKind != Move::none) {
        m_moveKind = Move::none;
        m_move.jumpTo(0.0);
    }
    m_changing = false;
    // A swipe that springs back ends here: views are told to redraw, but listeners hear nothing
    // because the selection did not change.
    if (index == m_index) {
        Q_EMIT positionChanged();
        return;
    }
    select(index);
    Q_EMIT positionChanged();
    notify();
}

void TabController::dragTo(double position) {
    if (m_length == 0 || m_changing) return;
    m_moveKind = Move::none;
    m_move.stop();
    m_dragPosition = std::clamp(position, 0.0, static_cast<double>(m_length - 1));
    Q_EMIT positionChanged();
}

void TabController::settle(int index) {
    if (m_length == 0 || m_changing) return;
    const double from = position();
    m_dragPosition.reset();
    // The clamp turns a swipe past either end into a return to the end tab.
    startMove(Move::settle, from, clamp(index));
}

void TabController::startMove(Move kind, double from, int to) {
    m_moveKind = kind;
    m_from = from;
    m_to = to;
    m_move.jumpTo(0.0);
    if (from == to) {
        moveDone();
        return;
    }
    m_move.forward();
}

void TabController::moveDone() {
    const Move kind = m_moveKind;
    const int target = static_cast<int>(m_to);
    m_moveKind = Move::none;
    m_move.jumpTo(0.0);
    if (kind == Move::click) {
        m_changing = false;
        Q_EMIT positionChanged();
        notify();
    } else if (kind == Move::settle) {
        setIndex(target);
    }
}

void TabController::select(int index) {
    m_previousIndex = m_index;
    m_index = index;
}

void TabController::notify() {
    // A listener may rebuild the views that own this controller: walk a copy.
    const auto listeners = m_listeners;
    for (const auto& listener : listeners) listener();
}

}  // namespace toolkit
