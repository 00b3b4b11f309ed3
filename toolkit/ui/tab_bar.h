#pragma once

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include "toolkit/ui/tab_controller.h"

namespace toolkit {

struct TabBarStyle {
    QFont font;
    QColor selected = Qt::white;
    QColor unselected = QColor(255, 255, 255, 153);
    QColor indicator = QColor(0x0D, 0x53, 0xFF);
    int tabHeight = 40;
    // Under the label, inside the tab's height: the indicator sits at its bottom.
    int bottomPadding = 10;
    int indicatorThickness = 2;
    // The indicator is the label's width less this on each side.
    int indicatorInset = 8;
};

// A fixed row of tabs sharing the bar's width equally: each a one-line label, the
// selected one in `selected`, with an indicator line under it that follows the
// controller's position. A click on another tab moves the controller there.
class TabBar : public QWidget {
    Q_OBJECT
public:
    explicit TabBar(TabBarStyle style, QWidget* parent = nullptr);

    void setTabs(QStringList labels, TabController* controller);
    QStringList labels() const { return m_labels; }
    TabController* controller() const { return m_controller; }

    QRect tabRect(int index) const;
    QRectF labelRect(int index) const;
    // Where the indicator is drawn now; empty without tabs.
    QRectF indicatorRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int tabAt(QPoint at) const;

    TabBarStyle m_style;
    QStringList m_labels;
    QPointer<TabController> m_controller;
    QMetaObject::Connection m_positionConnection;
};

}  // namespace toolkit
