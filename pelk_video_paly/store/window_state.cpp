#include "pelk_video_paly/store/window_state.h"

namespace pelk {

std::string statStr(PanelState state) {
    switch (state) {
        case PanelState::none: return "none";
        case PanelState::document: return "summary";
        case PanelState::course: return "ppt";
        case PanelState::series: return "series";
    }
    return "none";
}

WindowState WindowState::copyWith(const Changes& c) const {
    WindowState s = *this;
    if (c.isPin) s.isPin = *c.isPin;
    if (c.isMaximize) s.isMaximize = *c.isMaximize;
    if (c.style) s.style = *c.style;
    if (c.panelState) s.panelState = *c.panelState;
    if (c.subPanelState) s.subPanelState = *c.subPanelState;
    return s;
}

}  // namespace pelk
