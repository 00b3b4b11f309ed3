#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "toolkit/async/task.h"
#include "vell_video_plugin/component/foundation/video_event_handler.h"

namespace vell {

class ZentaPlayerController;
struct ZentaPlayerConfig;

// A notification the kit controls raise towards the player view.
struct ClickNotification {
    std::string type;  // "retryClick", "enterFullClick"
};

// A page that takes the notifications its kit views raise; a raised notification
// stops at the nearest one, handled or not.
class ClickNotificationListener {
public:
    virtual ~ClickNotificationListener() = default;
    virtual bool handleNotification(const ClickNotification& notification) = 0;
};

// Raises a kit control's notification to the nearest page above it; false when no
// page took it.
bool raiseClickNotification(const QWidget* from, const ClickNotification& notification);

// The name of the full-screen page, which the route shows.
inline constexpr const char* kVideoFullScreenRoute = "videoFullScreen";

// Shows a full-screen page and completes when it is closed.
using FullScreenRoute = std::function<toolkit::Task<void>(QWidget* page)>;
void setFullScreenRoute(FullScreenRoute route);

// The player view's handler of the controls' notifications: retry, and the route to
// full screen, whose page shows the config's full-screen layout under its config.
class EventHandler {
public:
    explicit EventHandler(ZentaPlayerController* controller,
                          std::shared_ptr<const ZentaPlayerConfig> config = nullptr);
    ~EventHandler();

    bool handleNotification(const ClickNotification& notification);
    [[nodiscard]] toolkit::Task<void> enterFullScreen();
    void unregisterEvent();
    void retry();

private:
    QPointer<ZentaPlayerController> m_controller;
    std::shared_ptr<const ZentaPlayerConfig> m_config;
    VideoEventCallback m_enterFullScreen;
};

}  // namespace vell
