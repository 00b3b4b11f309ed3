#pragma once

#include <cstdint>

#include "toolkit/time/clock.h"

namespace pelk {

// Hides the video controls and the pointer a while after the last user input, but
// only while the video plays; any input shows them again.
class Idle {
public:
    static constexpr std::int64_t kHideAfterMs = 3000;
    static constexpr std::int64_t kThrottleMs = 150;

    static Idle& instance();

    // The value last computed: the controls are hidden.
    bool hoverOff = true;

    // User input seen: pointer movement over the video, the keyboard's full-screen
    // toggle, menu interactions.
    void onEvent();
    // Asks to hide (true) or show (false) the controls.
    void setHoverOff(bool value);
    // A menu is open: show the controls and keep them shown until the next input.
    void holdOn();

private:
    void restartHideTimer();
    void onHideTimer();

    toolkit::ScopedTimer m_hideTimer;
    std::int64_t m_lastInputMs = 0;
};

inline Idle& useIdle() {
    return Idle::instance();
}

}  // namespace pelk
