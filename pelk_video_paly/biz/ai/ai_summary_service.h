#pragma once

#include <string>

#include "pelk_video_paly/apis/http_types.h"
#include "toolkit/async/task.h"

namespace pelk {

// Whether the AI summary is offered for the video and which of its tasks exist. The
// client's errors reach the caller: an HTTP error status carries the reply.
[[nodiscard]] toolkit::Task<HttpReply> checkAIDocSupport(std::string fid);

}  // namespace pelk
