#pragma once

#include "pelk_video_paly/store/window_thunks.h"

namespace pelk {

// Settles the transcript switch for a video with AI subtitles and announces the
// transcript entry when it is on.
AppThunk checkEnableDoc();

// The video changes: the transcript document's slice is emptied.
[[nodiscard]] toolkit::Task<void> resetVideoDocState();

}  // namespace pelk
