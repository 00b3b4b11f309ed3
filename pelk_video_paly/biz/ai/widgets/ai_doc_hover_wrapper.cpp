/*
 * Paints hover fills and press ripples beneath buttons by watching their events, without consuming
 * them. The event filter turns enter, leave, press, release and hide into two pieces of state, the
 * hovered button and the current splash, and paintEvent draws from these. One tween grows the
 * ripple while the other holds its opacity and runs down after release; their callbacks repaint
 * the button named in the splash. There is one splash for the whole wrapper, so a new press
 * replaces the last.
 */
#include "pelk_video_paly/biz/ai/widgets/ai_doc_hover_wrapper.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace pelk {

namespace {
// The radius at which a circle around the point covers the whole area. In a 40 by 20 button
// pressed at (10, 5), the far corner is 30 across and 15 down, about 33.5 away.
double farCornerDistance(const QRectF& area, const QPointF& from) {
    double far = 0;
    for (const QPointF& corner : {area.topLeft(), area.topRight(), area.bottomLeft(), area.bottomRight()})
        far = std::max(far, std::hypot(corner.x() - from.x(), corner.y() - from.y()));
    return far;
}
}  // namespace

// The explicit show/hide attribute is tested along with isHidden because a widget that was never
// shown also reports itself hidden; without that test, wrapping a fresh child would hide the
// wrapper.
AiDocHoverWrapper::AiDocHoverWrapper(QWidget* child, QWidget* parent)
    : QWidget(parent),
      m_child(child),
      m_grow(this, kSplashGrowMs, toolkit::curves::easeOut),
      m_fade(this, kSplashFadeMs, toolkit::curves::linear, 1.0) {
    // The child's size, stretch and height for width are the wrapper's.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(child);
    setSizePolicy(child->sizePolicy());
    // A child hidden before it is wrapped keeps the wrapper hidden too.
    if (child->testAttribute(Qt::WA_WState_ExplicitShowHide) && child->isHidden()) hide();
    child->installEventFilter(this);

    m_grow.onValue([this](double) { repaintButton(m_splash.button); });
    m_fade.onValue([this](double) { repaintButton(m_splash.button); });
    m_fade.onDone([this] {
        // The button is copied out before the splash is cleared, as its area still needs a repaint
        // to wipe the last of the ripple.
        const QPointer<QWidget> button = m_splash.button;
        m_splash = {};
        repaintButton(button);
    });
}

AiDocHoverWrapper* AiDocHoverWrapper::ofButton(QWidget* button, Ink ink) {
    auto* wrapper = new AiDocHoverWrapper(button);
    wrapper->addButton(button, ink);
    return wrapper;
}

void AiDocHoverWrapper::addButton(QWidget* button, Ink ink) {
    m_buttons.push_back({button, ink});
    // When the child is itself the button the filter is already installed; Qt does not call it
    // twice for one event.
    button->installEventFilter(this);
}

const AiDocHoverWrapper::Button* AiDocHoverWrapper::buttonOf(const QObject* widget) const {
    for (const Button& b : m_buttons) {
        // A destroyed button leaves a null entry behind, which must not match. The pointer
        // returned goes into the vector, so it lasts only until the next addButton.
        if (b.widget && b.widget == widget) return &b;
    }
    return nullptr;
}

QRectF AiDocHoverWrapper::areaOf(const QWidget* button) const {
    if (!button) return {};
    // mapTo needs the wrapper to be an ancestor of the button, at whatever depth.
    return QRectF(button->mapTo(this, QPoint(0, 0)), button->size());
}

void AiDocHoverWrapper::repaintButton(const QWidget* button) {
    if (button) update(areaOf(button).toAlignedRect());
}

void AiDocHoverWrapper::setHovered(QWidget* button) {
    if (m_hovered == button) return;
    repaintButton(m_hovered);
    m_hovered = button;
    repaintButton(button);
}

void AiDocHoverWrapper::startSplash(QWidget* button, const QPointF& at) {
    repaintButton(m_splash.button);
    // Set before the tweens move, because their callbacks repaint whichever button the splash
    // names.
    m_splash = {button, at, false};
    m_fade.jumpTo(1.0);
    m_grow.jumpTo(0.0);
    m_grow.forward();
    repaintButton(button);
}

void AiDocHoverWrapper::releaseSplash() {
    // A release followed by a leave arrives here twice; the flag keeps the second from restarting
    // the fade. The growth is left running, so a quick click still spreads.
    if (!m_splash.button || m_splash.released) return;
    m_splash.released = true;
    m_fade.reverse();
}

bool AiDocHoverWrapper::eventFilter(QObject* watched, QEvent* event) {
    // The ToParent events report the child's own show and hide. Plain Show and Hide also come when
    // an ancestor changes, and following those would mark the wrapper itself as hidden.
    if (watched == m_child) {
        // The wrapper stands in the child's place: it shows and hides with it.
        if (event->type() == QEvent::HideToParent) hide();
        if (event->type() == QEvent::ShowToParent) show();
    }
    const Button* button = buttonOf(watched);
    if (!button) return QWidget::eventFilter(watched, event);
    QWidget* widget = button->widget;
    switch (event->type()) {
        case QEvent::Enter:
            setHovered(widget);
            break;
        case QEvent::Leave:
            if (m_hovered == widget) setHovered(nullptr);
            // Dragged off while pressed: the ripple lets go.
            if (m_splash.button == widget) releaseSplash();
            break;
        case QEvent::MouseButtonPress:
        // Qt sends a double-click event in place of the second press, so this case gives that
        // press its ripple too.
        case QEvent::MouseButtonDblClick: {
            auto* press = static_cast<QMouseEvent*>(event);
            if (press->button() == Qt::LeftButton) startSplash(widget, press->position());
            break;
        }
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && m_splash.button == widget)
                releaseSplash();
            break;
        case QEvent::Hide:
            // A hidden button is under no pointer; its ripple goes with it.
            if (m_hovered == widget) setHovered(nullptr);
            if (m_splash.button == widget) {
                m_grow.stop();
                m_fade.stop();
                m_splash = {};
            }
            break;
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}

void AiDocHoverWrapper::paintEvent(QPaintEvent*) {
    if (!m_hovered && !m_splash.button) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (const Button& button : m_buttons) {
        const bool hovered = button.widget && button.widget == m_hovered;
        const bool splashing = button.widget && button.widget == m_splash.button;
        if (!hovered && !splashing) continue;
        const QRectF area = areaOf(button.widget);
        QPainterPath outline;
        outline.addRoundedRect(area, button.ink.radius, button.ink.radius);
        if (hovered) painter.fillPath(outline, button.ink.hover);
        if (splashing) {
            // The clip keeps the circle inside the rounded outline; save and restore stop it from
            // reaching the next button in the loop.
            painter.save();
            painter.setClipPath(outline);
            QColor splash = button.ink.splash;
            // The fade scales the ink's own alpha: at 0.5, a splash alpha of 31 out of 255 is
            // drawn at about 15.
            splash.setAlphaF(float(splash.alphaF() * m_fade.value()));
            painter.setBrush(splash);
            const QPointF centre = area.topLeft() + m_splash.centre;
            const double radius = farCornerDistance(area, centre) * m_grow.value();
            painter.drawEllipse(centre, radius, radius);
            painter.restore();
        }
    }
}

}  // namespace pelk
