#pragma once

#include <QPointer>
#include <QWidget>
#include <vector>

#include "vell_video_plugin/component/foundation/event_handler.h"
#include "vell_video_plugin/component/foundation/zenta_player_widget_config.h"

namespace vell {

class ZentaPlayerController;

// The kit's full-screen page content: the player's full-screen layout, each root
// view over the whole page, every view of it resolved against the player.
class VELLFullScreen : public QWidget, public ClickNotificationListener {
    Q_OBJECT
public:
    explicit VELLFullScreen(ZentaPlayerController* controller,
                            std::vector<ZentaPlayerWidgetConfig> layout = getFullScreenConfig(),
                            QWidget* parent = nullptr);

    ZentaPlayerController* controller() const { return m_controller; }
    // The layout's root nodes, with the views made for them.
    const std::vector<ZentaPlayerWidgetConfig>& nodes() const { return m_nodes; }

    // A retry pressed in full screen does nothing: the page takes every notification
    // and acts on none.
    bool handleNotification(const ClickNotification&) override { return true; }

    // Closes the page's window, the route that shows it.
    void leave();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<ZentaPlayerController> m_controller;
    std::vector<ZentaPlayerWidgetConfig> m_nodes;
    QPointer<QWidget> m_watchedWindow;
    bool m_leaving = false;
};

}  // namespace vell
