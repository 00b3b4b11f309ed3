#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>

#include "vell_video_plugin/component/player/zenta_player_config.h"
#include "vell_video_plugin/core/zenta_player_controller.h"

namespace vell {

// Makes a player's config and controller reachable from every kit view below it. Its
// one child fills it.
class WidgetConfigProvider : public QWidget {
    Q_OBJECT
public:
    WidgetConfigProvider(std::shared_ptr<const ZentaPlayerConfig> config,
                         ZentaPlayerController* vellController, QWidget* parent = nullptr);

    // The nearest provider above the view, or none. Looking up does not subscribe.
    static WidgetConfigProvider* of(const QWidget* view);

    const std::shared_ptr<const ZentaPlayerConfig>& config() const { return m_config; }
    ZentaPlayerController* vellController() const { return m_vellController; }
    // Takes a new config and controller; true when the views below must look again,
    // that is when the config is another object.
    bool update(std::shared_ptr<const ZentaPlayerConfig> config, ZentaPlayerController* vellController);
    bool updateShouldNotify(const std::shared_ptr<const ZentaPlayerConfig>& oldConfig) const {
        return m_config != oldConfig;
    }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::shared_ptr<const ZentaPlayerConfig> m_config;
    QPointer<ZentaPlayerController> m_vellController;
};

}  // namespace vell
