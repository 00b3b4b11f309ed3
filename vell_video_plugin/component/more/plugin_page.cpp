#include "vell_video_plugin/component/more/plugin_page.h"

#include "vell_video_plugin/component/player/widget_config_provider.h"
#include "vell_video_plugin/component/player/zenta_player_config.h"
#include "vell_video_plugin/component/player/zenta_video_widget.h"
#include "vell_video_plugin/core/zenta_player_controller.h"

namespace vell {

PluginPage::PluginPage(ZentaPlayerController* controller, std::shared_ptr<const ZentaPlayerConfig> config,
                       QWidget* parent)
    : QWidget(parent),
      m_controller(controller),
      m_config(std::move(config)),
      m_tree(getNormalConfig()),
      m_eventHandler(std::make_unique<EventHandler>(controller, m_config)) {
    if (m_controller) toolkit::detach(m_controller->startPlay());
    // Desktop windows have no safe area to keep clear of: the tree fills the page.
    auto* provider = new WidgetConfigProvider(m_config, m_controller, this);
    m_provider = provider;
    m_videoWidget = new ZentaVideoWidget(&m_tree, m_controller, provider);
}

PluginPage::~PluginPage() {
    // The views go first: they still talk to the player while they go.
    delete m_provider;
    m_eventHandler->unregisterEvent();
}

bool PluginPage::handleNotification(const ClickNotification& notification) {
    return m_eventHandler->handleNotification(notification);
}

ZentaBaseWidget* PluginPage::view(const std::string& id) const {
    return findKitView(m_videoWidget->views(), id);
}

void PluginPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_provider->setGeometry(rect());
}

}  // namespace vell
