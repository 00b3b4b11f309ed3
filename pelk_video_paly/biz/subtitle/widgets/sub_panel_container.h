#pragma once

#include <functional>

#include "pelk_video_paly/component/frosted_glass.h"

namespace pelk {

// A titled level of the subtitle pop-up: a frosted panel whose header (a back arrow
// when there is a level to go back to, and the title) goes back when clicked, a thin
// divider, then the body. The body keeps the size it set; the panel fits around it.
class SubPanelContainer : public FrostedGlass {
    Q_OBJECT
public:
    static constexpr int kHeaderHeight = 42;
    static constexpr int kDividerHeight = 1;
    static constexpr double kRadius = 12;

    SubPanelContainer(const QString& title, std::function<void()> onBack, int width, QWidget* body,
                      bool showBack, QWidget* parent = nullptr);

    QString title() const { return m_title; }
    bool showsBack() const { return m_showBack; }
    QWidget* body() const { return m_body; }
    QRect headerRect() const { return {0, 0, width(), kHeaderHeight}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void fitBody();

    QString m_title;
    std::function<void()> m_onBack;
    QWidget* m_body;
    bool m_showBack;
    bool m_pressedHeader = false;
};

}  // namespace pelk
