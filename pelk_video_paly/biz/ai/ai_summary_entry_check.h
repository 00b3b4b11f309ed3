#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pelk_video_paly/biz/ai/ai_service_reply.h"
#include "pelk_video_paly/biz/ai/ai_summary_page_status.h"
#include "pelk_video_paly/store/window_thunks.h"

namespace pelk {

// The page status a check reply leads to, before the service agreement is considered.
AISummaryPageStatus genStatusByAICheck(const AIServiceReply& reply);

// The service's own message for the refusals worth showing as they are; none for
// any other code.
std::optional<std::string> errorMsgMap(std::int64_t code, const std::string& message);

// Asks the AI service whether the current video has, or can have, an AI summary and
// sets the page status from the answer. `userFlag` is true when the user caused the
// check (only then does a refusal show a toast); false for the automatic check at
// video start, which first forgets the previous video's summary.
AppThunk checkAISummaryEntry(bool userFlag);

}  // namespace pelk
