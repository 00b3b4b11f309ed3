/*
 * Drives the summary tab by dispatching to the store: opening the tab, forgetting a video and
 * forcing the entry to show. Opening first switches the window, then runs the click action, which
 * polls or starts a check depending on the page status.
 */
#include "pelk_video_paly/biz/ai/ai_summary_tab.h"

#include "pelk_video_paly/biz/ai/ai_doc_polling.h"
#include "pelk_video_paly/biz/ai/ai_summary_entry_check.h"
#include "pelk_video_paly/biz/ai/video_ai_summary_page_actions.h"
#include "pelk_video_paly/bridge/bridge4app.h"
#include "toolkit/time/clock.h"

namespace pelk {

toolkit::Task<void> ClickAISummayTabAction::operator()(AppStore& store) const {
    const auto& slice = store.state().aiSummary;
    // Copied before any dispatch, so a state change cannot alter the id handed to polling.
    const std::string fid = store.state().video.fid;
    switch (slice.pageStatus) {
        case AISummaryPageStatus::idle:
            // Idle with results needs no new check: the page goes straight to success and polling
            // resumes.
            if (slice.hasResult()) {
                store.dispatch(AISummaryUpdateAction{.pageStatus = AISummaryPageStatus::success});
                store.dispatch(PollingDocTaskAction{fid, toolkit::Clock::nowMs(), true});
                break;
            }
            // Set before the check is awaited, so a second click meanwhile falls into the default
            // branch and starts no second check.
            store.dispatch(AISummaryUpdateAction{.pageStatus = AISummaryPageStatus::dataRequesting});
            co_await store.dispatch(checkAISummaryEntry(true));
            break;
        case AISummaryPageStatus::generating:
        case AISummaryPageStatus::success:
            store.dispatch(PollingDocTaskAction{fid, toolkit::Clock::nowMs(), true});
            break;
        default:
            break;
    }
}

AppThunk cleanAISummary() {
    return [](AppStore& store) -> toolkit::Task<void> {
        cancelAIDocPolling();
        // With no results given, clean empties all three and drops the manuscript. It does not
        // touch the status or forceShowEntry, so both are reset explicitly.
        store.dispatch(AISummaryUpdateAction{
            .pageStatus = AISummaryPageStatus::idle, .forceShowEntry = false, .clean = true});
        co_return;
    };
}

AppThunk openAISummary() {
    return [](AppStore& store) -> toolkit::Task<void> {
        const UpdateWindowStateAction toSummary{.style = WindowStyle::panel,
                                                .panelState = PanelState::document};
        // Awaited so that the click action runs after the window update has finished.
        co_await store.dispatch(updateWindowState(toSummary));
        const ClickAISummayTabAction click;
        co_await store.dispatch(click);
    };
}

AppThunk forceOpenAISummary() {
    return [](AppStore& store) -> toolkit::Task<void> {
        store.dispatch(AISummaryUpdateAction{.forceShowEntry = true});
        const PanelState current = store.state().window.panelState;
        // Reports a tab switch only when another panel was showing. The panel itself is not
        // switched here.
        if (current != PanelState::document)
            bridge4app().click("tabbar_switch", {{"c", "tabbar"},
                                                 {"d", "switch"},
                                                 {"cur", statStr(current)},
                                                 {"to", "summary"},
                                                 {"switch_type", "ai"}});
        co_return;
    };
}

}  // namespace pelk
