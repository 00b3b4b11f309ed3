/*
 * Forwards window set-up and pin release to the shared window service, and gives the caller
 * ownership of a root view built on the application store.
 */
#include "pelk_video_paly/widgets/app_window_hooks.h"

#include "pelk_video_paly/biz/common/toast_playback_toast.h"
#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/utils/window_service.h"
#include "pelk_video_paly/widgets/my_app.h"

namespace pelk {

toolkit::Task<void> AppWindowHooks::initialize() {
    // A missing size argument surfaces when the caller awaits this task.
    return windowService().initialize();
}

std::unique_ptr<QWidget> AppWindowHooks::createRootView() {
    return std::make_unique<MyApp>(store());
}

toolkit::Task<void> AppWindowHooks::cancelPin() {
    return windowService().cancelPin();
}

void installWindowHooks() {
    setWindowHooks(std::make_shared<AppWindowHooks>());
    installToastForPlayback();
}

}  // namespace pelk
