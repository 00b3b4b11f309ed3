/*
 * Applies a window update to a copy of the slice. An action with only isPin set keeps the style
 * and both panel states, so callers send just what changed.
 */
#include "pelk_video_paly/store/window_actions.h"

#include "pelk_video_paly/utils/copy_with.h"

namespace pelk {

WindowState UpdateWindowStateAction::handler(const WindowState& state,
                                             const UpdateWindowStateAction& action) {
    auto next = state;
    takeIfGiven(next.isPin, action.isPin);
    takeIfGiven(next.isMaximize, action.isMaximize);
    takeIfGiven(next.style, action.style);
    takeIfGiven(next.panelState, action.panelState);
    takeIfGiven(next.subPanelState, action.subPanelState);
    return next;
}

}  // namespace pelk
