#include "pelk_video_paly/biz/courseware/course_service.h"

#include <exception>

#include "pelk_video_paly/apis/request_service.h"
#include "pelk_video_paly/biz/ai/ai_request.h"

namespace pelk {

toolkit::Task<std::optional<CourseSupport>> requestCourseSupport(std::string videoFid) {
    auto query = aiServiceQuery(videoFid);
    query.emplace_back("video_fid", videoFid);
    query.emplace_back("fetch_ai_course", "1");
    std::optional<CourseSupport> support;
    try {
        const HttpReply reply = co_await service().noteRequest("/ai/check", std::move(query));
        support = CourseSupport::fromReply(reply.data);
    } catch (const std::exception&) {
        // Without an answer the feature is simply not offered.
    }
    co_return support;
}

}  // namespace pelk
