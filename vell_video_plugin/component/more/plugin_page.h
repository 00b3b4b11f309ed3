#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>
#include <vector>

#include "vell_video_plugin/component/foundation/event_handler.h"
#include "vell_video_plugin/component/foundation/zenta_player_widget_config.h"

namespace vell {

class ZentaPlayerController;
class ZentaVideoWidget;
struct ZentaPlayerConfig;

// A page that plays a player's video with the kit's whole normal chrome over it. It
// starts playback as it opens; its handler answers the retry and full-screen
// notifications of its views.
class PluginPage : public QWidget, public ClickNotificationListener {
    Q_OBJECT
public:
    PluginPage(ZentaPlayerController* controller, std::shared_ptr<const ZentaPlayerConfig> config,
               QWidget* parent = nullptr);
    ~PluginPage() override;

    bool handleNotification(const ClickNotification& notification) override;

    ZentaPlayerController* controller() const { return m_controller; }
    ZentaVideoWidget* videoWidget() const { return m_videoWidget; }
    // The first view made for `id`, anywhere in the page's tree.
    ZentaBaseWidget* view(const std::string& id) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<ZentaPlayerController> m_controller;
    std::shared_ptr<const ZentaPlayerConfig> m_config;
    std::vector<ZentaPlayerWidgetConfig> m_tree;
    std::unique_ptr<EventHandler> m_eventHandler;
    QWidget* m_provider = nullptr;
    ZentaVideoWidget* m_videoWidget = nullptr;
};

}  // namespace vell
