#include "pelk_video_paly/biz/pic_in_pic/pip_thunks.h"

#include <optional>

#include "pelk_video_paly/biz/common/toast.h"
#include "pelk_video_paly/utils/window_service.h"
#include "toolkit/core/singletons.h"

namespace pelk {
namespace {

// The style picture-in-picture was entered from; never cleared.
struct PipMemory {
    std::optional<WindowStyle> styleBeforePip;
};

std::optional<WindowStyle>& styleBeforePip() {
    return toolkit::Singleton<PipMemory>::instance().styleBeforePip;
}

toolkit::Task<void> runEnterPip(AppStore& store) {
    Toast::disable();
    styleBeforePip() = store.state().window.style;
    co_await store.dispatch(updateWindowState({.style = WindowStyle::pip}));
    co_await windowService().enterPip();
}

toolkit::Task<void> runExitPip(AppStore& store) {
    Toast::enable();
    const WindowStyle style = styleBeforePip().value_or(WindowStyle::normal);
    co_await store.dispatch(updateWindowState({.style = style}));
    co_await windowService().exitPip();
    // Entering picture-in-picture left the window's full screen already, and the store
    // hears of it only through the window's event: a toggle read before that event
    // arrives would go back into full screen. Leave it instead.
    if (store.state().video.isFullScreen) co_await windowService().leaveFullScreen();
}

}  // namespace

AppThunk enterPip() {
    return [](AppStore& store) { return runEnterPip(store); };
}

AppThunk exitPip() {
    return [](AppStore& store) { return runExitPip(store); };
}

}  // namespace pelk
