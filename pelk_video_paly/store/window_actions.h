#pragma once

#include <optional>

#include "pelk_video_paly/store/window_state.h"

namespace pelk {

// The only change of the window slice; an absent value keeps the slice's field. Only
// the window-state thunk dispatches it, as it must also resize the native window and
// report the panel statistics.
struct UpdateWindowStateAction {
    std::optional<bool> isPin;
    std::optional<bool> isMaximize;
    std::optional<WindowStyle> style;
    std::optional<PanelState> panelState;
    std::optional<SubPanelState> subPanelState;
    static WindowState handler(const WindowState& state, const UpdateWindowStateAction& action);
};

}  // namespace pelk
