#pragma once

#include <string>

#include "pelk_video_paly/biz/ai/ai_page_err.h"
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

// The page error of a call that got no answer from the service: the network message
// when there is no connection, else the default one.
[[nodiscard]] toolkit::Task<AIPageErr> unansweredCallErr();

}  // namespace pelk
