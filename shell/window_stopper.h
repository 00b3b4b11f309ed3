#pragma once

#include <functional>

#include "toolkit/time/clock.h"

namespace shell {

// How the shell ends its window when the shell itself is told to stop (Ctrl+C, kill):
// the first time by the close request window.close, so the window closes as the
// desktop would close it and the player exits on its own; a window that is not up yet
// cannot take the request and is ended at once, as is one still open a grace period
// after the request. A second stop kills the player.
class WindowStopper {
public:
    struct Actions {
        std::function<bool()> windowReady;
        std::function<void()> requestClose;
        std::function<void()> terminatePlayer;
        std::function<void()> killPlayer;
    };
    // Longer than a close normally takes on a loaded machine, short enough that the
    // shell is gone well within ten seconds.
    static constexpr int kGraceMs = 7000;

    explicit WindowStopper(Actions actions) : m_actions(std::move(actions)) {}

    void stop();

private:
    Actions m_actions;
    int m_stops = 0;
    toolkit::ScopedTimer m_grace;
};

}  // namespace shell
