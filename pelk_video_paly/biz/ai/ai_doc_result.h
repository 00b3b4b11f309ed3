#pragma once

#include <cstdint>
#include <string>

#include "pelk_video_paly/apis/http_types.h"
#include "pelk_video_paly/biz/ai/ai_summary_service.h"
#include "pelk_video_paly/store/app_store.h"

namespace pelk {

// Takes a result reply into the AI summary slice: reports each finished task, parses
// every task as its kind into the view models and sets the page status. A reply for a
// video that is no longer current is dropped. `contentFlag` marks replies that bring
// content after the tab was shown (polling, a submit); `enableBrel` reports each task to
// business monitoring, the first poll also its running ones.
void handleDocResult(AIDocResultReply result, AppStore& store, std::int64_t elapsedMs, const std::string& fid,
                     bool contentFlag, bool enableBrel = false, bool isFirstPolling = false);
// A reply whose transcripts are still in its body.
void handleDocResult(HttpReply reply, AppStore& store, std::int64_t elapsedMs, const std::string& fid,
                     bool contentFlag, bool enableBrel = false, bool isFirstPolling = false);

}  // namespace pelk
