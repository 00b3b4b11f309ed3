#pragma once

#include <string>

#include "pelk_video_paly/store/window_state.h"

namespace pelk {

struct AppState;

// What the title bar shows, from the application store.
struct HeaderVM {
    // The controls are hidden; never in the panel style, where the bar stays.
    bool hoverOff = false;
    std::string fileName;
    bool isFullScreen = false;
    bool isMaximize = false;
    bool isPin = false;
    // Playing in HDR.
    bool hdrMode = false;
    // HDR content: the badge shows.
    bool sdrMode = false;
    WindowStyle style = WindowStyle::normal;

    static HeaderVM of(const AppState& state);
    bool operator==(const HeaderVM&) const = default;
};

}  // namespace pelk
