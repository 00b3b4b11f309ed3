#pragma once

#include <optional>
#include <string>

#include "toolkit/store/reducer.h"

namespace pelk {

enum class WindowStyle { normal, pip, panel };
enum class PanelState { none, document, course, series };
enum class SubPanelState { none, note };

// The value a panel tab is reported as in statistics.
std::string statStr(PanelState state);

// The window's layout style, side-panel tab, sub-panel, pin and maximize flags.
struct WindowState {
    bool isPin = false;
    bool isMaximize = false;
    WindowStyle style = WindowStyle::normal;
    PanelState panelState = PanelState::series;
    SubPanelState subPanelState = SubPanelState::none;

    static WindowState initialState() { return {}; }

    struct Changes {
        std::optional<bool> isPin;
        std::optional<bool> isMaximize;
        std::optional<WindowStyle> style;
        std::optional<PanelState> panelState;
        std::optional<SubPanelState> subPanelState;
    };
    WindowState copyWith(const Changes& c) const;

    bool isDocTab() const { return style == WindowStyle::panel && panelState == PanelState::document; }
    bool isNormalStyle() const { return style == WindowStyle::normal; }

    bool operator==(const WindowState&) const = default;
};

// The only change of the window slice. Only the window-state thunk dispatches it, as
// it must also resize the native window and report the panel statistics.
struct UpdateWindowStateAction {
    WindowState::Changes values;
    static WindowState handler(const WindowState& state, const UpdateWindowStateAction& action) {
        return state.copyWith(action.values);
    }
};

WindowState windowReducer(const WindowState& state, const toolkit::ActionRef& action);

}  // namespace pelk
