#pragma once

#include "pelk_video_paly/store/window_thunks.h"

namespace pelk {

// The summary tab was opened: results already held are shown and polled again; without
// any, the check runs on the user's behalf. An error or a decided page stays as it is.
struct ClickAISummayTabAction {
    [[nodiscard]] toolkit::Task<void> operator()(AppStore& store) const;
};

// The video changes: polling stops and the slice forgets the previous video.
AppThunk cleanAISummary();
// Opens the side panel on the summary tab.
AppThunk openAISummary();
// Shows the summary tab's entry whatever the page status says (the AI button).
AppThunk forceOpenAISummary();

}  // namespace pelk
