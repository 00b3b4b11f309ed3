#pragma once

#include <exception>
#include <functional>
#include <string>

#include "pelk_video_paly/biz/ai/ai_page_err.h"
#include "pelk_video_paly/biz/ai/ai_service_reply.h"
#include "pelk_video_paly/stat/stat.h"
#include "pelk_video_paly/store/app_store.h"
#include "toolkit/async/task.h"
#include "toolkit/json/json.h"

namespace pelk {

// Reports an AI summary statistic with the current video's arguments and `extras` on top.
void reportAISummaryStat(const Stat& stat, const toolkit::Json& extras = toolkit::Json::object());

// Whether `fid` is still the store's current video: work started for a video dispatches
// nothing once the window moved on to another.
bool isCurrentVideo(const AppStore& store, const std::string& fid);

// How a failed call of the summary page ends, for the video `fid` only: a refusal the
// service answered (an HTTP error status with its reply) goes to `onRefusal`; a call
// without an answer shows the network error when there is no connection, else the
// default error.
[[nodiscard]] toolkit::Task<void> showAISummaryFailure(AppStore& store, std::string fid,
                                                       std::exception_ptr failure,
                                                       std::function<void(const AIServiceReply&)> onRefusal);

}  // namespace pelk
