#pragma once

#include <QObject>
#include <functional>
#include <vector>

#include "toolkit/ui/tween.h"

namespace toolkit {

// Which of a fixed row of tabs is selected, shared by a tab bar and its pages. A click
// moves to a tab over `kSwitchMs` (the index changes at once and `indexIsChanging`
// holds until the move ends); a swipe drags the pages and, once let go, settles on a
// tab. Listeners hear every index change and the end of each move, so a listener that
// acts only while `indexIsChanging` is false acts once per completed switch.
class TabController : public QObject {
    Q_OBJECT
public:
    static constexpr std::int64_t kSwitchMs = 300;

    TabController(int length, int initialIndex, QObject* parent = nullptr);

    int length() const { return m_length; }
    int index() const { return m_index; }
    int previousIndex() const { return m_previousIndex; }
    bool indexIsChanging() const { return m_changing; }
    // Where the pages stand, in tabs: the index at rest, between two while moving.
    double position() const;

    // A click: selects `index` and moves there.
    void animateTo(int index);
    // Selects `index` at once, as a finished switch.
    void setIndex(int index);
    // A swipe under way: the pages follow the pointer, nothing is selected yet.
    void dragTo(double position);
    // The swipe was let go: the pages move to `index`, which is selected when they arrive.
    void settle(int index);
    bool isMoving() const { return m_move.isAnimating(); }

    void addListener(std::function<void()> listener) { m_listeners.push_back(std::move(listener)); }

Q_SIGNALS:
    // The position moved: the bar's indicator and the pages follow it.
    void positionChanged();

private:
    enum class Move { none, click, settle };

    int clamp(int index) const;
    void startMove(Move kind, double from, int to);
    void moveDone();
    void select(int index);
    void notify();

    int m_length;
    int m_index;
    int m_previousIndex;
    bool m_changing = false;
    double m_from = 0;
    double m_to = 0;
    // Set while a swipe holds the pages.
    std::optional<double> m_dragPosition;
    Move m_moveKind = Move::none;
    Tween m_move;
    std::vector<std::function<void()>> m_listeners;
};

}  // namespace toolkit
