/*
 * Builds the window thunks and runs their work as coroutines over the store and the native window.
 * Style, tab and sub-panel changes meet in runUpdateWindowState, which compares the old state with
 * the update, dispatches it, and then resizes the window and reports a closed panel. Full screen,
 * fold and pin get there by dispatching updateWindowState, while maximize goes to the window
 * service alone and exitApp to AppService. The style from before full screen is kept in a
 * process-wide singleton.
 */
#include "pelk_video_paly/store/window_thunks.h"

#include <optional>

#include "pelk_video_paly/biz/common/ui_state.h"
#include "pelk_video_paly/bridge/bridge4app.h"
#include "pelk_video_paly/utils/app_service.h"
#include "pelk_video_paly/utils/window_service.h"
#include "toolkit/core/singletons.h"

namespace pelk {
namespace {

// The style to go back to when full screen, which folds the side panel, ends.
struct FullScreenMemory {
    std::optional<WindowStyle> styleBeforeFullScreen;
};

// Empty until full screen is first entered through runChangeFullScreen; leaving full screen reads
// it without clearing it, and the next entry overwrites it.
std::optional<WindowStyle>& styleBeforeFullScreen() {
    return toolkit::Singleton<FullScreenMemory>::instance().styleBeforeFullScreen;
}

// The window grows to fit the panel, never shrinks.
toolkit::Task<void> adaptePanelWindowSize(int requiredWidth) {
    auto& service = windowService();
    if (service.width() < requiredWidth) co_await service.setSize(requiredWidth, service.height());
}

toolkit::Task<void> runUpdateWindowState(AppStore& store, UpdateWindowStateAction update) {
    // A copy, because the comparison for the closing report below still needs the previous style
    // after the dispatch has changed the slice.
    const WindowState old = store.state().window;
    const WindowStyle target = update.style.value_or(old.style);
    // A tab counts as changed only if the panel is showing once the update is applied. Opening the
    // panel on document while the slice still holds series reports document as new and series as
    // old.
    if (target == WindowStyle::panel && update.panelState && *update.panelState != old.panelState) {
        UiState::onPanelChange(*update.panelState, old.panelState);
    }
    auto& service = windowService();
    const bool fullScreen = co_await service.isFullScreen();
    const int panelWidth = panelWidthForScreen(service.screenSize.width());

    // True only when the panel appears or disappears: normal to panel and panel to pip count,
    // while normal to pip or a repeated panel style takes the short path below.
    const bool panelTransition = update.style && *update.style != old.style &&
                                 (old.style == WindowStyle::panel || *update.style == WindowStyle::panel);
    if (!panelTransition) {
        store.dispatch(update);
        // Opening a sub-panel without such a transition still needs the wider window, except in
        // full screen, where the size is left alone.
        if (!fullScreen && update.subPanelState && *update.subPanelState != SubPanelState::none) {
            co_await adaptePanelWindowSize(panelWidth);
        }
        co_return;
    }

    store.dispatch(update);
    co_await service.adaptMinSize();
    // In a transition that starts from panel the new style is something else, so this is the
    // closing side. The status stays empty when the update names no tab, as with foldPanel.
    if (old.style == WindowStyle::panel) {
        bridge4app().exposure("panel_close",
                              {{"c", "function"},
                               {"d", "panel_tabbar"},
                               {"status", update.panelState ? statStr(*update.panelState) : ""}});
        UiState::onPanelClose();
    }
    if (*update.style == WindowStyle::panel && !fullScreen) {
        // An update that says nothing about the sub-panel falls back to the slice, so a sub-panel
        // that was already set still gets the larger width.
        const SubPanelState sub = update.subPanelState.value_or(store.state().window.subPanelState);
        const int required =
            sub == SubPanelState::none ? service.curSizeConfig().defSize.width() : panelWidth;
        co_await adaptePanelWindowSize(required);
    }
}

toolkit::Task<void> runChangeFullScreen(AppStore& store, bool keepMode) {
    auto& service = windowService();
    // Read before the toggle, since it decides whether this call enters or leaves full screen.
    const bool wasFullScreen = co_await service.isFullScreen();
    co_await service.toggleFullScreen(keepMode);
    if (!wasFullScreen) {
        // Must be stored before the dispatch below, which sets the style to normal and would
        // otherwise be what is remembered.
        styleBeforeFullScreen() = store.state().window.style;
        co_await store.dispatch(updateWindowState({.style = WindowStyle::normal}));
    } else if (const auto style = styleBeforeFullScreen()) {
        co_await store.dispatch(updateWindowState({.style = *style}));
    }
}

toolkit::Task<void> runFoldPanel(AppStore& store) {
    switch (store.state().window.style) {
        case WindowStyle::normal:
            co_await store.dispatch(updateWindowState({.style = WindowStyle::panel}));
            break;
        case WindowStyle::panel:
            co_await store.dispatch(updateWindowState({.style = WindowStyle::normal}));
            break;
        case WindowStyle::pip:
            break;
    }
}

toolkit::Task<void> runPinTop(AppStore& store, bool value) {
    // The native window comes first: if pinning throws, the slice keeps its old flag. The slice
    // update is then started without being awaited.
    co_await windowService().pinTop(value);
    toolkit::detach(store.dispatch(updateWindowState({.isPin = value})));
}

toolkit::Task<void> runMaximize(bool value) {
    co_await windowService().maximize(value);
}

}  // namespace

// The comparisons are strict, so a screen exactly as wide as a step gets the next lower one: 1361
// gives 1360, 1360 gives 1315 and 1315 gives 1200.
int panelWidthForScreen(int screenWidth) {
    if (screenWidth > 1360) return 1360;
    if (screenWidth > 1315) return 1315;
    return 1200;
}

// The lambda is no coroutine itself; it passes its captured update by value into one, so the
// running task does not depend on the thunk staying alive.
AppThunk updateWindowState(UpdateWindowStateAction update) {
    return [update](AppStore& store) { return runUpdateWindowState(store, update); };
}

AppThunk changeFullScreen(bool keepMode) {
    return [keepMode](AppStore& store) { return runChangeFullScreen(store, keepMode); };
}

AppThunk foldPanel() {
    return [](AppStore& store) { return runFoldPanel(store); };
}

AppThunk pinTop(bool value) {
    return [value](AppStore& store) { return runPinTop(store, value); };
}

AppThunk maximize(bool value) {
    return [value](AppStore&) { return runMaximize(value); };
}

AppThunk exitApp() {
    return [](AppStore&) -> toolkit::Task<void> {
        app().closeVideo();
        return toolkit::ready();
    };
}

}  // namespace pelk
