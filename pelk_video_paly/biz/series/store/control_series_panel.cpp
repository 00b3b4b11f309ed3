/*
 * Builds a thunk that turns the flag into a single window state update and waits for its dispatch.
 * The panel's tab is set only when opening.
 */
#include "pelk_video_paly/biz/series/store/control_series_panel.h"

namespace pelk {

AppThunk controlSeriesPanel(bool show) {
    return [show](AppStore& store) -> toolkit::Task<void> {
        UpdateWindowStateAction update;
        if (show) {
            update.style = WindowStyle::panel;
            update.panelState = PanelState::series;
        } else {
            update.style = WindowStyle::normal;
        }
        co_await store.dispatch(updateWindowState(update));
    };
}

}  // namespace pelk
