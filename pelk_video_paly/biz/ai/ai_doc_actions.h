#pragma once

#include "pelk_video_paly/biz/ai/ai_task.h"
#include "pelk_video_paly/biz/document/doc_panel_view_model.h"
#include "pelk_video_paly/store/window_thunks.h"

namespace pelk {

// Submits the current video for an AI summary, then shows the first results and polls
// the rest. A refusal for the allowance leads to the purchase page (or, for the top
// tier, to the allowance page).
struct SubmitDocAction {
    [[nodiscard]] toolkit::Task<void> operator()(AppStore& store) const;
};

// Has the service run one failed task again; the task shows as generating at once.
struct RetrySubTaskAction {
    AITask task;
    [[nodiscard]] toolkit::Task<void> operator()(AppStore& store) const;
};

// Saves the transcript as a file beside the video in the drive.
struct ExportDocAction {
    DocPanelExportOption option;
    [[nodiscard]] toolkit::Task<void> operator()(AppStore& store) const;
};

// Opens the purchase page for more AI summaries.
AppThunk buyAISummaryService();

}  // namespace pelk
