/*
 * Declares the reducer that computes the AI summary slice's next state from an action.
 */
#pragma once

#include "pelk_video_paly/biz/ai/video_ai_summary_page_state.h"
#include "toolkit/store/action.h"

namespace pelk {

VideoAISummaryPageState aiReducer(const VideoAISummaryPageState& state, const toolkit::ActionRef& action);

}  // namespace pelk
