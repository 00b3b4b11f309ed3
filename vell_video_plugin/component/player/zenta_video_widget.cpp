/*
 * Turns a layout list into stacked views. The list is copied into m_nodes, each node gets its view
 * there, and resolve then links the views to the controller; update decides between a full rebuild
 * and resolving alone.
 */
#include "vell_video_plugin/component/player/zenta_video_widget.h"

#include "vell_video_plugin/core/zenta_player_controller.h"

namespace vell {

ZentaVideoWidget::ZentaVideoWidget(const std::vector<ZentaPlayerWidgetConfig>* configs,
                                   ZentaPlayerController* controller, QWidget* parent)
    : QWidget(parent), m_configs(configs), m_controller(controller) {
    // Without this flag Qt would not fill a child widget with the black set in the palette.
    setAutoFillBackground(true);
    auto colours = palette();
    colours.setColor(QPalette::Window, Qt::black);
    setPalette(colours);
    initViews();
}

void ZentaVideoWidget::initViews() {
    // The old views must go before m_nodes is overwritten, since their pointers are held there. A
    // null layout leaves no nodes.
    for (auto& node : m_nodes) delete node.baseWidget;
    m_nodes = m_configs ? *m_configs : std::vector<ZentaPlayerWidgetConfig>{};
    for (auto& node : m_nodes) {
        ZentaPlayerWidgetConfig::initWidget(node, this, m_controller);
        node.baseWidget->setGeometry(rect());
        node.baseWidget->show();
    }
    resolve();
}

void ZentaVideoWidget::resolve() {
    if (!m_controller) return;
    for (auto& node : m_nodes) resolveWidgetTree(node.baseWidget, m_controller);
}

void ZentaVideoWidget::update(const std::vector<ZentaPlayerWidgetConfig>* configs,
                              ZentaPlayerController* controller) {
    m_controller = controller;
    // Lists are compared by address, not content: editing the same list in place does not rebuild
    // the views.
    if (configs != m_configs) {
        m_configs = configs;
        initViews();
        return;
    }
    resolve();
}

std::vector<ZentaBaseWidget*> ZentaVideoWidget::views() const {
    std::vector<ZentaBaseWidget*> out;
    for (const auto& node : m_nodes) out.push_back(node.baseWidget);
    return out;
}

void ZentaVideoWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    for (const auto& node : m_nodes) node.baseWidget->setGeometry(rect());
}

}  // namespace vell
