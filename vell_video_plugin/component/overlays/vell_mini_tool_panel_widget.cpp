/*
 * Switches the child bars between shown and hidden, with m_hidden as the single state behind taps,
 * bus events and the hide timer. Each change asks for a relayout, and onRebuild() turns the state
 * into a fade and applies its opacity to the children. Changes made by a tap or the timer are also
 * reported to the engine through send(). Separately, the more menu can have its sibling bars put
 * away through subWidgetWillShow() and brought back through subWidgetWillHidden().
 */
#include "vell_video_plugin/component/overlays/vell_mini_tool_panel_widget.h"

#include <QGraphicsOpacityEffect>
#include <algorithm>

#include "toolkit/ui/tap_recognizer.h"
#include "vell_video_plugin/core/zenta_player_controller.h"

namespace vell {

VELLMiniToolPanelWidget::VELLMiniToolPanelWidget() {
    m_taps = new toolkit::TapRecognizer(this);
    m_taps->onTap([this](QPoint) { tap(); });
    m_fade.onValue([this](double) { onRebuild(); });
    m_showPanel = makeVideoEventCallback([this](const std::any&) {
        // A panel already on screen ignores the request, so its running timer is not extended.
        if (!m_hidden) return;
        startHideTimer();
        m_hidden = false;
        relayout();
        send("onPanelShow");
    });
    m_hidePanel = makeVideoEventCallback([this](const std::any&) {
        if (m_hidden) return;
        m_hidden = true;
        relayout();
    });
}

VELLMiniToolPanelWidget::~VELLMiniToolPanelWidget() {
    // Listeners are told that the panel is gone even if it was already hidden. This goes out
    // before the teardown below.
    send("onPanelHide");
    m_hideTimer.cancel();
    removeHandlers();
}

void VELLMiniToolPanelWidget::removeHandlers() {
    if (!m_registeredOn) return;
    m_registeredOn->eventManger().removeEvent(VELLPlayerEvent::showPanel, m_showPanel);
    m_registeredOn->eventManger().removeEvent(VELLPlayerEvent::hidePanel, m_hidePanel);
}

void VELLMiniToolPanelWidget::onRegisterEvent() {
    // Callbacks come off the previous controller before m_registeredOn is overwritten, as that
    // pointer is the only way back to it.
    removeHandlers();
    m_registeredOn = controller;
    if (!controller) return;
    controller->eventManger().registerEvent(VELLPlayerEvent::showPanel, m_showPanel);
    controller->eventManger().registerEvent(VELLPlayerEvent::hidePanel, m_hidePanel);
}

void VELLMiniToolPanelWidget::send(const char* eventId, const char* result) {
    auto* engine = controller ? controller->controller() : nullptr;
    if (!engine) return;
    std::optional<EventData> bundle;
    // A result is wrapped as {"result": "panelShow"}; without one the event carries no data.
    if (result) bundle = EventData::fromJson({{"result", result}});
    engine->sendEvent({eventId, std::move(bundle)});
}

void VELLMiniToolPanelWidget::startHideTimer() {
    m_hideTimer = toolkit::Timer::singleShot(kHideMs, this, [this] {
        m_hidden = true;
        relayout();
        send("onPanelHide");
    });
}

void VELLMiniToolPanelWidget::tap() {
    if (m_inactive || isHidden) return;
    // Tested before the flip, so the timer starts only for a tap that is about to show the panel.
    if (m_hidden) startHideTimer();
    m_hidden = !m_hidden;
    relayout();
    // Chosen after the flip, so it names the new state: a tap on a hidden panel sends
    // "onPanelShow", then "onPanelClick" with "panelShow", then "onPanelShow" again.
    const char* shownOrHidden = m_hidden ? "onPanelHide" : "onPanelShow";
    send(shownOrHidden);
    send("onPanelClick", m_hidden ? "panelHide" : "panelShow");
    send(shownOrHidden);
}

void VELLMiniToolPanelWidget::videoEventListener(const VideoStateEvent& event) {
    if (event.eventId == "onInit") {
        m_inactive = false;
        relayout();
    } else if (event.eventId == "onDestroy") {
        m_inactive = true;
        relayout();
    }
}

void VELLMiniToolPanelWidget::onRebuild() {
    if (isHidden && !m_hidden) {
        // Put away by its parent (the screen locked): it counts as hidden, so that the
        // next showPanel brings it back with a fresh timer.
        m_hidden = true;
        // Left running, the timer would later report a hide for a panel that is already hidden.
        m_hideTimer.cancel();
    }
    const double target = m_hidden ? 0.0 : 1.0;
    if (m_fade.target() != target) m_fade.animateTo(target);
    const double opacity = m_fade.value();
    for (auto* child : subWidgets) {
        // An inactive panel drops its bars at once, without waiting for the fade.
        child->setVisible(!m_inactive);
        // Faded out, the bars let every press through to the panel.
        child->setAttribute(Qt::WA_TransparentForMouseEvents, m_hidden);
        auto* effect = qobject_cast<QGraphicsOpacityEffect*>(child->graphicsEffect());
        if (opacity >= 1.0) {
            // Qt deletes the effect when it is replaced, so the pointer is dead after this and the
            // loop must move on. Fully shown bars then paint without an effect.
            if (effect) child->setGraphicsEffect(nullptr);
            continue;
        }
        if (!effect) {
            // Made on demand, as a bar that was fully opaque has lost its effect.
            effect = new QGraphicsOpacityEffect(child);
            child->setGraphicsEffect(effect);
        }
        effect->setOpacity(opacity);
    }
}

void VELLMiniToolPanelWidget::showChildrenWithIds(ZentaBaseWidget* sub, const std::vector<std::string>& ids,
                                                  bool visible) {
    // Only the more menu may move its siblings; requests from other children are ignored.
    if (!sub || sub->widgetId != "widgetMore") return;
    // The menu names the panel itself: that is, the bars the panel holds beside it.
    const bool wholePanel = std::find(ids.begin(), ids.end(), widgetId) != ids.end();
    for (auto* child : subWidgets) {
        // The menu is a child too and would otherwise be put away together with the bars.
        if (child == sub) continue;
        if (wholePanel || std::find(ids.begin(), ids.end(), child->widgetId) != ids.end())
            child->setInternalVisible(visible);
    }
}

void VELLMiniToolPanelWidget::subWidgetWillShow(ZentaBaseWidget* sub, const std::vector<std::string>& ids) {
    showChildrenWithIds(sub, ids, false);
}

void VELLMiniToolPanelWidget::subWidgetWillHidden(ZentaBaseWidget* sub, const std::vector<std::string>& ids) {
    showChildrenWithIds(sub, ids, true);
}

}  // namespace vell
