#pragma once

#include <QPointer>
#include <QWidget>
#include <vector>

#include "vell_video_plugin/component/foundation/zenta_player_widget_config.h"

namespace vell {

class ZentaPlayerController;

// The kit views of a layout, each over the whole area on black, later nodes above
// earlier ones.
class ZentaVideoWidget : public QWidget {
    Q_OBJECT
public:
    ZentaVideoWidget(const std::vector<ZentaPlayerWidgetConfig>* configs, ZentaPlayerController* controller,
                     QWidget* parent = nullptr);

    // Builds the views again when the layout is another list; otherwise the views stay
    // and only look at the controller again.
    void update(const std::vector<ZentaPlayerWidgetConfig>* configs, ZentaPlayerController* controller);
    const std::vector<ZentaPlayerWidgetConfig>& nodes() const { return m_nodes; }
    std::vector<ZentaBaseWidget*> views() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void initViews();
    void resolve();

    const std::vector<ZentaPlayerWidgetConfig>* m_configs;
    QPointer<ZentaPlayerController> m_controller;
    std::vector<ZentaPlayerWidgetConfig> m_nodes;
};

}  // namespace vell
