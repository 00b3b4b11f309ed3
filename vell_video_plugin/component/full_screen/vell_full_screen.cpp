#include "vell_video_plugin/component/full_screen/vell_full_screen.h"

#include "vell_video_plugin/core/zenta_player_controller.h"

namespace vell {

VELLFullScreen::VELLFullScreen(ZentaPlayerController* controller, std::vector<ZentaPlayerWidgetConfig> layout,
                               QWidget* parent)
    : QWidget(parent), m_controller(controller), m_nodes(std::move(layout)) {
    // Full-screen video sits on black wherever the picture does not reach.
    setAutoFillBackground(true);
    auto colours = palette();
    colours.setColor(QPalette::Window, Qt::black);
    setPalette(colours);
    for (auto& node : m_nodes) {
        ZentaPlayerWidgetConfig::initWidget(node, this, controller);
        if (controller) resolveWidgetTree(node.baseWidget, controller);
    }
}

void VELLFullScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    for (const auto& node : m_nodes) node.baseWidget->setGeometry(rect());
}

}  // namespace vell
