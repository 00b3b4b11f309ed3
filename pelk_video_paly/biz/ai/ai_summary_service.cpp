#include "pelk_video_paly/biz/ai/ai_summary_service.h"

#include "pelk_video_paly/apis/request_service.h"
#include "pelk_video_paly/biz/ai/ai_request.h"

namespace pelk {

toolkit::Task<HttpReply> checkAIDocSupport(std::string fid) {
    auto query = aiServiceQuery(fid);
    query.emplace_back("video_fid", fid);
    query.emplace_back("fetch_ai_manuscript", "1");
    HttpReply reply = co_await service().noteRequest("/ai/check", std::move(query));
    co_return reply;
}

}  // namespace pelk
