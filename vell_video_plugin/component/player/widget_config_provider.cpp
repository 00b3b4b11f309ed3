/*
 * Hands config and controller down the widget tree: views call of() to walk up to the nearest
 * provider, and the owner swaps both through update().
 */
#include "vell_video_plugin/component/player/widget_config_provider.h"

#include "vell_video_plugin/core/zenta_player_controller.h"

namespace vell {

WidgetConfigProvider::WidgetConfigProvider(std::shared_ptr<const ZentaPlayerConfig> config,
                                           ZentaPlayerController* vellController, QWidget* parent)
    : QWidget(parent), m_config(std::move(config)), m_vellController(vellController) {}

WidgetConfigProvider* WidgetConfigProvider::of(const QWidget* view) {
    // The walk starts at the parent, so a provider passed in finds the one outside it, not itself.
    // A null view gives null.
    for (auto* above = view ? view->parentWidget() : nullptr; above; above = above->parentWidget())
        if (auto* provider = qobject_cast<WidgetConfigProvider*>(above)) return provider;
    return nullptr;
}

bool WidgetConfigProvider::update(std::shared_ptr<const ZentaPlayerConfig> config,
                                  ZentaPlayerController* vellController) {
    // The old config is held until the comparison is done. A change of controller alone returns
    // false.
    auto old = std::exchange(m_config, std::move(config));
    m_vellController = vellController;
    return updateShouldNotify(old);
}

void WidgetConfigProvider::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    for (auto* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) child->setGeometry(rect());
}

}  // namespace vell
