#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>

#include "toolkit/store/store_connector.h"
#include "vell_video_plugin/component/foundation/event_handler.h"
#include "vell_video_plugin/component/player/widget_config_provider.h"
#include "vell_video_plugin/component/player/zenta_player_config.h"
#include "vell_video_plugin/component/player/zenta_video_widget.h"
#include "vell_video_plugin/core/video_event_controller.h"

namespace vell {

class VideoPlayerController;
class ZentaPlayerController;

// Puts a player on screen: the config's layout of kit views under a provider of the
// config and controller, rebuilt as the player's shell state changes. Several views
// may show one player; only the newest one renders, the others show the config's
// replacement view until they are the newest again.
class ZentaPlayer : public QWidget, public ClickNotificationListener {
    Q_OBJECT
public:
    ZentaPlayer(ZentaPlayerController* controller, std::shared_ptr<const ZentaPlayerConfig> config,
                QWidget* parent = nullptr);
    ~ZentaPlayer() override;

    // A window built again hands over its config; another object sets the store up again.
    void setConfig(std::shared_ptr<const ZentaPlayerConfig> config);

    // Takes a notification a kit control raised; false when nothing handled it.
    bool handleNotification(const ClickNotification& notification) override;

    // Steps aside for another view of the same player once the video has played.
    void resetWidget();

    ZentaPlayerController* controller() const { return m_controller; }
    const std::shared_ptr<const ZentaPlayerConfig>& config() const { return m_config; }
    bool isReset() const { return m_isReset; }
    int identityHashCode() const { return m_hashCode; }
    // What the content shows now: the layout's views (none while reset) or the
    // replacement view.
    ZentaVideoWidget* videoWidget() const { return m_videoWidget; }
    QWidget* replacementView() const { return m_replacement; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void onVideoStateEvent(const VideoStateEvent& event);
    void onAttachController(int hashCode);
    bool hasPlayedAndLives() const;
    void buildContent();

    QPointer<ZentaPlayerController> m_controller;
    std::shared_ptr<const ZentaPlayerConfig> m_config;
    QPointer<VideoPlayerController> m_engine;
    std::unique_ptr<EventHandler> m_eventHandler;
    std::optional<VideoObserverId> m_observerId;
    toolkit::StoreConnector<ShellState> m_shellState{this};
    const int m_hashCode;
    bool m_isReset = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);

    QPointer<WidgetConfigProvider> m_provider;
    QPointer<ZentaVideoWidget> m_videoWidget;
    QPointer<QWidget> m_replacement;
};

}  // namespace vell
