#pragma once

#include <cstdint>
#include <string>

#include "pelk_video_paly/biz/subtitle/ai_subtitle_item.h"
#include "pelk_video_paly/store/window_thunks.h"

namespace pelk {

// The wait a predicted generation time (ms) is shown as: "1~3分钟" and the like.
std::string aiSubtitleEstimateText(std::int64_t predictTimeMs);

// Submits the item's task for the video. A refusal the user can buy their way out of
// opens the purchase page (or says the month's time is used up); other failures toast.
// A task that is generating is polled with the gap the service asks for.
AppThunk submitSubtitleTranslateTask(std::string fid, AISubtitleItemPtr item, std::string userRight);

// Asks for the item's task state once: a finished text is loaded, a generating task
// polled again. Progress never goes back. Nothing for an answer that comes after the
// video changed, and a discarded item is not polled again.
AppThunk fetchSubtitleTaskResult(AISubtitleItemPtr item, bool fromAutoUse);

}  // namespace pelk
