#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <string>

#include "toolkit/async/task.h"
#include "vell_video_plugin/component/foundation/video_event_handler.h"

namespace vell {

class ZentaPlayerController;

// A notification the kit controls raise towards the player view.
struct ClickNotification {
    std::string type;  // "retryClick", "enterFullClick"
};

// Shows a full-screen page and completes when it is closed.
using FullScreenRoute = std::function<toolkit::Task<void>(QWidget* page)>;
void setFullScreenRoute(FullScreenRoute route);

// The player view's handler of the controls' notifications: retry, and the route to
// full screen.
class EventHandler {
public:
    // `makePage` builds the full-screen page for the player; the kit's full-screen
    // view is built with the controls.
    EventHandler(ZentaPlayerController* controller, std::function<QWidget*()> makePage);
    ~EventHandler();

    bool handleNotification(const ClickNotification& notification);
    [[nodiscard]] toolkit::Task<void> enterFullScreen();
    void unregisterEvent();
    void retry();

private:
    QPointer<ZentaPlayerController> m_controller;
    std::function<QWidget*()> m_makePage;
    VideoEventCallback m_enterFullScreen;
};

}  // namespace vell
