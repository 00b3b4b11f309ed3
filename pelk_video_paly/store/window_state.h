#pragma once

#include <string>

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

    bool isDocTab() const { return style == WindowStyle::panel && panelState == PanelState::document; }
    bool isNormalStyle() const { return style == WindowStyle::normal; }

    bool operator==(const WindowState&) const = default;
};

}  // namespace pelk
