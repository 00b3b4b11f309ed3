/*
 * Locks the player behind a full-size layer and unlocks it again. The lock button posts showLock
 * on the controller's bus; ZentaLockWidget::lock() answers by showing its layer and asking
 * superWidget to put the tool panel away, which ZentaLockControlWidget does by id. unlock()
 * reverses this and posts showPanel. While locked, progress events move m_position, from which the
 * layer paints its line, and taps on the layer fade icon and line together through m_fade.
 */
#include "vell_video_plugin/component/overlays/zenta_lock_widget.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "vell_video_plugin/component/kit_ui/kit_icon_button.h"
#include "vell_video_plugin/component/kit_ui/kit_toast.h"
#include "vell_video_plugin/core/zenta_player_controller.h"

namespace vell {

namespace {

// Reports a lock or unlock press to the engine, and does nothing when there is none yet.
void sendPanelClick(ZentaPlayerController* controller, const char* result) {
    auto* engine = controller ? controller->controller() : nullptr;
    if (engine) engine->sendEvent({"onPanelClick", EventData::fromJson({{"result", result}})});
}

}  // namespace

// Takes every press over the player while locked, so the gesture layer beneath and
// the video get none; paints the progress line under the icon.
class ZentaLockWidget::Layer : public QWidget {
public:
    explicit Layer(ZentaLockWidget* owner) : m_owner(owner) {
        setProperty("kitGestureBlock", true);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 16, 0);
        row->addStretch();
        // The icon is stored in the owner but is a child of this layer, so it dies with the layer
        // and the owner's guarded pointer turns null.
        owner->m_icon = new KitIconButton("assets/images/player_screen_locked.svg", 32, this);
        owner->m_icon->onTap = [owner] { owner->unlock(); };
        row->addWidget(owner->m_icon, 0, Qt::AlignVCenter);
    }

protected:
    // QWidget ignores presses by default and passes them to the parent; accepting keeps them here
    // and brings the matching release here as well.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // A press dragged off the layer before release does not count as a tap.
        if (rect().contains(event->position().toPoint())) m_owner->tapLayer();
    }
    void paintEvent(QPaintEvent*) override {
        const auto fraction = m_owner->lineFraction();
        const double opacity = m_owner->m_fade.value();
        if (!fraction || opacity <= 0) return;
        QPainter p(this);
        p.setOpacity(opacity);
        const QRectF line(0, height() - 2, width(), 2);
        p.fillRect(line, Qt::white);
        // The played part covers the white line from the left: a fraction of 0.25 on a width of
        // 800 fills 200 pixels.
        p.fillRect(QRectF(0, line.top(), *fraction * width(), 2), QColor(0, 0, 255, 127));
    }

private:
    ZentaLockWidget* m_owner;
};

// The fade starts at 1.0 because the icon starts out shown.
ZentaLockWidget::ZentaLockWidget() : m_fade(this, 400, toolkit::curves::linear, 1.0) {
    m_fade.onValue([this](double) { onRebuild(); });
    m_showLock = makeVideoEventCallback([this](const std::any&) { lock(); });
    // Nothing shows, and nothing is taken, until the screen is locked.
    isHidden = true;
}

ZentaLockWidget::~ZentaLockWidget() {
    m_hideTimer.cancel();
    if (m_registeredOn) m_registeredOn->eventManger().removeEvent(VELLPlayerEvent::showLock, m_showLock);
}

QWidget* ZentaLockWidget::buildContent() {
    m_layer = new Layer(this);
    return m_layer;
}

void ZentaLockWidget::registerShowLock() {
    // Runs again on "onInit", so the old registration is removed first to keep one showLock from
    // being handled twice.
    if (m_registeredOn) m_registeredOn->eventManger().removeEvent(VELLPlayerEvent::showLock, m_showLock);
    m_registeredOn = controller;
    if (controller) controller->eventManger().registerEvent(VELLPlayerEvent::showLock, m_showLock);
}

void ZentaLockWidget::onRegisterEvent() {
    registerShowLock();
}

void ZentaLockWidget::lock() {
    setInternalVisible(true);
    m_locked = true;
    if (superWidget) superWidget->subWidgetWillShow(this, {"widgetToolPanelWidget"});
    // The layer takes input only once m_locked is set, so a relayout is needed after it.
    relayout();
}

void ZentaLockWidget::unlock() {
    showKitToast(this, QStringLiteral("工具栏已解锁"));
    setInternalVisible(false);
    m_locked = false;
    // The panel must be back before showPanel is posted: while it is put away, its own rebuild
    // would mark it hidden again.
    if (superWidget) superWidget->subWidgetWillHidden(this, {"widgetToolPanelWidget"});
    if (controller) controller->eventManger().postEvent(VELLPlayerEvent::showPanel);
    sendPanelClick(controller, "unLock");
}

void ZentaLockWidget::tapLayer() {
    // Only a tap that brings the icon back starts the 5 s timer. With the icon showing, a first
    // tap fades it out and a second fades it in and starts the countdown.
    if (m_iconHidden) {
        m_hideTimer = toolkit::Timer::singleShot(kHideMs, this, [this] {
            m_iconHidden = true;
            relayout();
        });
    }
    m_iconHidden = !m_iconHidden;
    relayout();
}

std::optional<double> ZentaLockWidget::lineFraction() const {
    auto* engine = controller ? controller->controller() : nullptr;
    const auto duration = engine && engine->value().duration ? inMilliseconds(*engine->value().duration) : 0;
    // An unknown or zero duration gives no fraction, which also keeps the division below from
    // dividing by zero.
    if (duration == 0) return std::nullopt;
    // Clamped to 0 to 1: 30000 of 120000 ms gives 0.25, 130000 gives 1.0, and a negative position
    // gives 0.
    return std::max(static_cast<double>(std::min(m_position, duration)) / static_cast<double>(duration), 0.0);
}

void ZentaLockWidget::videoEventListener(const VideoStateEvent& event) {
    if (event.eventId == "onProgressUpdate" && m_locked) {
        // An event without a position keeps the last one known.
        if (const auto position = event.data ? event.data->integer("position") : std::nullopt)
            m_position = *position;
        relayout();
    } else if (event.eventId == "onInit") {
        registerShowLock();
    }
}

void ZentaLockWidget::onRebuild() {
    // Input depends on the lock alone, so a locked screen goes on taking presses after its icon
    // has faded out.
    setAttribute(Qt::WA_TransparentForMouseEvents, !m_locked);
    const double target = m_iconHidden ? 0.0 : 1.0;
    if (m_fade.target() != target) m_fade.animateTo(target);
    if (!m_layer) return;
    // Faded out, the icon takes no taps: they reach the layer, which fades it in.
    m_icon->setVisible(m_fade.value() > 0);
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(m_icon->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(m_icon);
        m_icon->setGraphicsEffect(effect);
    }
    effect->setOpacity(m_fade.value());
    // The line is painted with the fade's opacity, so each step of the fade needs a repaint.
    m_layer->update();
}

QWidget* ZentaUnLockWidget::buildContent() {
    auto* area = new QWidget();
    auto* row = new QHBoxLayout(area);
    row->setContentsMargins(0, 0, 16, 0);
    row->addStretch();
    m_button = new KitIconButton("assets/images/player_screen_unlocked.svg", 32, area);
    m_button->onTap = [this] { lock(); };
    row->addWidget(m_button, 0, Qt::AlignVCenter);
    return area;
}

void ZentaUnLockWidget::lock() {
    showKitToast(this, QStringLiteral("工具栏已上锁"));
    // The button knows nothing of the lock layer; the bus carries the request to whichever widget
    // has registered for showLock.
    if (controller) controller->eventManger().postEvent(VELLPlayerEvent::showLock);
    sendPanelClick(controller, "lock");
}

void ZentaLockControlWidget::subWidgetWillShow(ZentaBaseWidget* sub, const std::vector<std::string>& ids) {
    // Only the lock layer may hide its siblings here, and ids that match no child are skipped.
    if (!sub || sub->widgetId != "widgetLock") return;
    for (const auto& id : ids)
        if (auto* child = getSubWidgetWithID(id)) child->setInternalVisible(false);
}

void ZentaLockControlWidget::subWidgetWillHidden(ZentaBaseWidget* sub, const std::vector<std::string>& ids) {
    if (!sub || sub->widgetId != "widgetLock") return;
    for (const auto& id : ids)
        if (auto* child = getSubWidgetWithID(id)) child->setInternalVisible(true);
}

}  // namespace vell
