/*
 * Turns a side-panel tab into its statistics text, which differs from the enumerator for document
 * ("summary") and course ("ppt").
 */
#include "pelk_video_paly/store/window_state.h"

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

}  // namespace pelk
