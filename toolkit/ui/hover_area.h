#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <functional>
#include <optional>

class QWidget;

namespace toolkit {

// The pointer over a widget: enter, leave and every move, also while it is over one of
// the widget's children (the picture, a label), and the cursor shape shown there.
// Children count as inside: going from the widget onto a child is no leave.
class HoverArea : public QObject {
    Q_OBJECT
public:
    // Watches `target`; it is the target's child and ends with it.
    explicit HoverArea(QWidget* target);

    // Positions are in the target's coordinates.
    void onEnter(std::function<void(QPointF)> handler) { m_onEnter = std::move(handler); }
    void onLeave(std::function<void()> handler) { m_onLeave = std::move(handler); }
    void onMove(std::function<void(QPointF)> handler) { m_onMove = std::move(handler); }

    // The cursor over the area and its children; none leaves it to the widgets.
    void setCursor(std::optional<Qt::CursorShape> shape);
    bool isHovered() const { return m_hovered; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watch(QWidget* widget);
    bool targetBeingDestroyed();
    void moved(QWidget* from, const QPointF& local, QEvent* event);

    QPointer<QWidget> m_target;
    // The target's most derived type seen so far.
    const QMetaObject* m_targetType;
    std::function<void(QPointF)> m_onEnter;
    std::function<void()> m_onLeave;
    std::function<void(QPointF)> m_onMove;
    bool m_hovered = false;
    // A move that a child lets through reaches the target too: one report per move.
    QPointF m_lastGlobal{-1e9, -1e9};
    qint64 m_lastTimestamp = -1;
};

}  // namespace toolkit
