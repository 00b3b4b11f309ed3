#pragma once

#include <QPointer>
#include <QWidget>
#include <optional>
#include <vector>

#include "toolkit/ui/tab_controller.h"

namespace toolkit {

// The pages of a tab row side by side, the controller's page in view. A horizontal
// swipe (a drag of the left button on a page that lets the press through, or a
// sideways scroll of a touchpad) moves to the neighbouring page; a short one springs
// back. The pages stay the caller's; they are only placed here.
class TabPages : public QWidget {
    Q_OBJECT
public:
    // A drag this far (a share of the width) or a fling past it switches the page.
    static constexpr double kSwitchShare = 0.2;
    // A sideways scroll of this many eighths of a degree switches the page.
    static constexpr int kWheelStep = 120;

    explicit TabPages(QWidget* parent = nullptr);

    void setPages(std::vector<QWidget*> pages, TabController* controller);
    const std::vector<QPointer<QWidget>>& pages() const { return m_pages; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void relayout();
    // The page a swipe of `dx` pixels lands on.
    int swipeTarget(double dx) const;

    std::vector<QPointer<QWidget>> m_pages;
    QPointer<TabController> m_controller;
    QMetaObject::Connection m_positionConnection;
    std::optional<QPointF> m_pressAt;
    bool m_dragging = false;
    int m_wheel = 0;
};

}  // namespace toolkit
