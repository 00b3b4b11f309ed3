#include "pelk_video_paly/store/window_state.h"

#include "pelk_video_paly/store/copy_with.h"

namespace pelk {

std::string statStr(PanelState state) {
    switch (state) {
        case PanelState::none:
            return "none";
        case PanelState::document:
            return "summary";
        case PanelState::course:
            return "ppt";
        case PanelState::series:
            return "series";
    }
    return "none";
}

WindowState WindowState::copyWith(const Changes& c) const {
    WindowState s = *this;
    takeIfGiven(s.isPin, c.isPin);
    takeIfGiven(s.isMaximize, c.isMaximize);
    takeIfGiven(s.style, c.style);
    takeIfGiven(s.panelState, c.panelState);
    takeIfGiven(s.subPanelState, c.subPanelState);
    return s;
}

WindowState windowReducer(const WindowState& state, const toolkit::ActionRef& action) {
    static const auto reducer = toolkit::typedReducers<WindowState, UpdateWindowStateAction>();
    return reducer(state, action);
}

}  // namespace pelk
