/*
 * Builds the common query of the AI service calls, with a request id that depends only on fid and
 * current millisecond.
 */
#include "pelk_video_paly/biz/ai/ai_request.h"

#include "pelk_video_paly/utils/common_util.h"
#include "toolkit/time/clock.h"

namespace pelk {

std::string genReqId(const std::string& fid) {
    return CommonUtil::generateMd5(fid + "-" + std::to_string(toolkit::Clock::nowMs()));
}

std::vector<std::pair<std::string, std::string>> aiServiceQuery(const std::string& fid) {
    return {{"req_id", genReqId(fid)}, {"entry", "video_player"}};
}

}  // namespace pelk
