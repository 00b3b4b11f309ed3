/*
 * Measures how long the document and course tabs stay open and sends the length as a statistic
 * when one is left. Entering a tab stamps its open time. Leaving it, or closing the panel or
 * window, reports the stay and then voids both stamps, so a second close reports nothing.
 */
#include "pelk_video_paly/biz/common/ui_state.h"

#include "pelk_video_paly/bridge/bridge4app.h"
#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/store/effects/playback_hooks.h"
#include "pelk_video_paly/utils/common_util.h"
#include "toolkit/core/singletons.h"

namespace pelk {

UiState& UiState::instance() {
    return toolkit::Singleton<UiState>::instance();
}

// Reporting must come before `stopTimers`, which sets both stamps to -1, and the new stamp after
// it, or it would be wiped at once.
void UiState::onPanelChange(PanelState now, PanelState before) {
    auto& self = instance();
    self.reportStay(before);
    self.stopTimers();
    if (now == PanelState::document) self.documentOpenTime = CommonUtil::currentTimeMillis();
    if (now == PanelState::course) self.courseOpenTime = CommonUtil::currentTimeMillis();
}

void UiState::onPanelClose() {
    auto& self = instance();
    // The tab comes from the store, so this must run while `panelState` still names it.
    self.reportStay(store().state().window.panelState);
    self.stopTimers();
}

void UiState::onWindowClose() {
    if (store().state().window.style == WindowStyle::panel) onPanelClose();
}

void UiState::reportStay(PanelState tab) {
    const char* event = nullptr;
    const char* c = nullptr;
    double openTime = 0;
    if (tab == PanelState::document) {
        event = "ai_summary_close";
        c = "ai_summary";
        openTime = documentOpenTime;
    } else if (tab == PanelState::course) {
        event = "ai_ppt_close";
        c = "ai_ppt";
        openTime = courseOpenTime;
    }
    if (event == nullptr || openTime <= 0) return;
    toolkit::Json data = playbackHooks().statBizArgs();
    data["c"] = c;
    data["d"] = "close";
    // Opened at 1000 and left at 4500 gives 3500.
    data["time_consuming"] = CommonUtil::currentTimeMillis() - openTime;
    bridge4app().event(event, std::move(data));
}

void UiState::stopTimers() {
    documentOpenTime = -1;
    courseOpenTime = -1;
}

}  // namespace pelk
