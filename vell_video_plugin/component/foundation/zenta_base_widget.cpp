/*
 * Runs the life of a kit view: it is bound to a player, builds its content once and then refreshes
 * that content on request. didChangeDependencies attaches the observer, looks up the
 * sub-controller, lets the subclass register its events and does a build. Later builds arrive
 * through the view's own "refresh" event, which relayout posts. The view's content lies at the
 * bottom, with the child views stacked over it at full size.
 */
#include "vell_video_plugin/component/foundation/zenta_base_widget.h"

#include <QDebug>

#include "vell_video_plugin/core/kit_log.h"
#include "vell_video_plugin/core/zenta_player_controller.h"

namespace vell {

ZentaBaseWidget::ZentaBaseWidget(QWidget* parent) : QWidget(parent) {
    qCDebug(lcKitView) << "ZentaPlayerBaseWidget:" << metaObject()->className()
                       << reinterpret_cast<quintptr>(this);
    m_refresh = makeVideoEventCallback([this](const std::any& value) {
        const auto* text = std::any_cast<std::string>(&value);
        qCDebug(lcKitView) << (text ? text->c_str() : "") << metaObject()->className();
        build();
    });
    eventHandler.registerEvent("refresh", m_refresh);
}

ZentaBaseWidget::~ZentaBaseWidget() {
    // Both callbacks capture this, so they are removed here; the player can outlive the view and
    // would otherwise call into a destroyed object.
    eventHandler.unregisterEvent("refresh", m_refresh);
    unregisterFromPlayer();
}

void ZentaBaseWidget::setInternalVisible(bool visible) {
    // The flag alone changes nothing on screen; the build that relayout triggers applies it.
    // Children are updated first, each with its own rebuild.
    isHidden = !visible;
    for (auto* child : subWidgets) child->setInternalVisible(visible);
    relayout();
}

void ZentaBaseWidget::relayout() {
    eventHandler.postEvent("refresh", std::string("mm"));
}

ZentaBaseWidget* ZentaBaseWidget::getSubWidgetWithID(const std::string& id) const {
    for (auto* child : subWidgets)
        if (child->widgetId == id) return child;
    return nullptr;
}

void ZentaBaseWidget::subWidgetWillShow(ZentaBaseWidget*, const std::vector<std::string>&) {}
void ZentaBaseWidget::subWidgetWillHidden(ZentaBaseWidget*, const std::vector<std::string>&) {}

std::shared_ptr<ZentaBaseController> ZentaBaseWidget::getController() {
    m_subController = controller ? controller->getZentaController(widgetId) : nullptr;
    return m_subController;
}

void ZentaBaseWidget::didChangeDependencies(ZentaPlayerController* player) {
    controller = player;
    if (!player) return;
    if (needVideoEvent()) {
        // Registered exactly once, at the end of the observers.
        unregisterFromPlayer();
        m_observed = player;
        m_observerId = player->addVideoObserver([this](const VideoStateEvent& e) { videoEventListener(e); });
    }
    player->registerController(widgetId, getController());
    onRegisterEvent();
    build();
}

void resolveWidgetTree(ZentaBaseWidget* view, ZentaPlayerController* player) {
    view->didChangeDependencies(player);
    for (auto* child : view->subWidgets) resolveWidgetTree(child, player);
}

ZentaBaseWidget* findKitView(const std::vector<ZentaBaseWidget*>& views, const std::string& id) {
    for (auto* view : views) {
        if (view->widgetId == id) return view;
        if (auto* found = findKitView(view->subWidgets, id)) return found;
    }
    return nullptr;
}

void ZentaBaseWidget::unregisterFromPlayer() {
    // m_observed turns null if the player is already gone, and the cleared id makes a second call
    // do nothing.
    if (m_observed && m_observerId) m_observed->removeVideoObserver(*m_observerId);
    m_observerId.reset();
}

void ZentaBaseWidget::build() {
    ++m_buildCount;
    // Content is made once and kept; if buildContent returns null, the next build asks again.
    if (!m_content) {
        m_content = buildContent();
        if (m_content) m_content->setParent(this);
    }
    if (m_content) {
        m_content->setVisible(!isHidden);
        m_content->lower();
    }
    // Raising in list order leaves the last child on top: for children A then B, B covers A.
    for (auto* child : subWidgets) child->raise();
    // New content has no geometry yet and the view's size may not change, so the layout is run by
    // hand. Overrides of resizeEvent must therefore accept a null event.
    resizeEvent(nullptr);
    onRebuild();
}

void ZentaBaseWidget::resizeEvent(QResizeEvent*) {
    if (m_content) m_content->setGeometry(rect());
    for (auto* child : subWidgets) child->setGeometry(rect());
}

}  // namespace vell
