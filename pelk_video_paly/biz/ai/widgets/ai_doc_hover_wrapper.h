#pragma once

#include <QColor>
#include <QPointF>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <vector>

#include "toolkit/ui/tween.h"

namespace pelk {

// How a button's highlights look: its rounded outline, the fill while the pointer is over
// it, and the press ripple's colour.
struct AiDocInk {
    qreal radius = 4;
    QColor hover = QColor(255, 255, 255, 20);
    QColor splash = QColor(255, 255, 255, 31);
};

// A see-through surface under its child on which the buttons inside draw their hover
// and press highlights. The highlights are painted by the surface, under the button,
// so a button's text and icon stay on top of them; the wrapper adds no background,
// border or space of its own, and comes and goes with its child.
class AiDocHoverWrapper : public QWidget {
    Q_OBJECT
public:
    using Ink = AiDocInk;

    // The ripple grows from the press point to the button's far corner over this time,
    // and fades out over the next once the button is let go.
    static constexpr std::int64_t kSplashGrowMs = 200;
    static constexpr std::int64_t kSplashFadeMs = 200;

    // Wraps `child`, whose buttons are then added with `addButton`.
    explicit AiDocHoverWrapper(QWidget* child, QWidget* parent = nullptr);
    // Wraps a single button.
    static AiDocHoverWrapper* ofButton(QWidget* button, Ink ink = Ink());

    // A button inside the child (or the child itself) whose highlights this surface draws.
    void addButton(QWidget* button, Ink ink = Ink());

    QWidget* child() const { return m_child; }
    // The button the pointer is over, none when it is over no button.
    QWidget* hoveredButton() const { return m_hovered; }
    // The button a ripple runs on, while one shows.
    QWidget* splashButton() const { return m_splash.button; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Button {
        QPointer<QWidget> widget;
        Ink ink;
    };
    struct Splash {
        QPointer<QWidget> button;
        QPointF centre;  // in the button's coordinates
        bool released = false;
    };

    const Button* buttonOf(const QObject* widget) const;
    void setHovered(QWidget* button);
    void startSplash(QWidget* button, const QPointF& at);
    void releaseSplash();
    void repaintButton(const QWidget* button);
    QRectF areaOf(const QWidget* button) const;

    QPointer<QWidget> m_child;
    std::vector<Button> m_buttons;
    QPointer<QWidget> m_hovered;
    Splash m_splash;
    toolkit::Tween m_grow;
    toolkit::Tween m_fade;
};

}  // namespace pelk
