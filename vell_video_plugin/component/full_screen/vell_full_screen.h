#pragma once

#include <QPointer>
#include <QWidget>
#include <vector>

#include "vell_video_plugin/component/foundation/zenta_player_widget_config.h"

namespace vell {

class ZentaPlayerController;

// The kit's full-screen page content: the player's full-screen layout, each root
// view over the whole page, every view of it resolved against the player.
class VELLFullScreen : public QWidget {
    Q_OBJECT
public:
    explicit VELLFullScreen(ZentaPlayerController* controller,
                            std::vector<ZentaPlayerWidgetConfig> layout = getFullScreenConfig(),
                            QWidget* parent = nullptr);

    ZentaPlayerController* controller() const { return m_controller; }
    // The layout's root nodes, with the views made for them.
    const std::vector<ZentaPlayerWidgetConfig>& nodes() const { return m_nodes; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<ZentaPlayerController> m_controller;
    std::vector<ZentaPlayerWidgetConfig> m_nodes;
};

}  // namespace vell
