#pragma once

#include "pelk_video_paly/store/window_state.h"
#include "toolkit/async/value_notifier.h"

namespace pelk {

// How long the AI summary and courseware tabs of the side panel stay open: each stay
// is reported when the tab is left. At most one tab is timed at a time.
class UiState {
public:
    static UiState& instance();

    static void onPanelChange(PanelState now, PanelState before);
    static void onPanelClose();
    static void onWindowClose();

    // Epoch milliseconds; 0 never opened, -1 already reported.
    double documentOpenTime = 0;
    double courseOpenTime = 0;
    // The user agreed to the AI service terms in this window; the AI summary and
    // courseware tabs start no generation before. Never stored: each window asks again.
    toolkit::ValueNotifier<bool> isAiProtocolAgreed{false};

private:
    void reportStay(PanelState tab);
    void stopTimers();
};

}  // namespace pelk
