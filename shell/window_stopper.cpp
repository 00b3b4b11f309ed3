/*
 * Counts the stops: the first picks an exit by the window's state, and a later one cancels the
 * pending timer before killing.
 */
#include "shell/window_stopper.h"

namespace shell {

void WindowStopper::stop() {
    if (++m_stops > 1) {
        m_grace.cancel();
        m_actions.killPlayer();
        return;
    }
    if (!m_actions.windowReady()) {
        m_actions.terminatePlayer();
        return;
    }
    m_actions.requestClose();
    m_grace = toolkit::Timer::singleShot(kGraceMs, [terminate = m_actions.terminatePlayer] { terminate(); });
}

}  // namespace shell
