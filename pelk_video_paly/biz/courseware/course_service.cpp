/*
 * Sends the courseware requests and turns their decoded replies into records. Failures come back
 * in three ways, which callers must tell apart. Generation and result calls throw; export and
 * version calls put an HTTP failure into the record's code; support and update calls give an empty
 * optional. Generation calls share postGeneration and export calls share exportCall, so each group
 * treats refusals alike.
 */
#include "pelk_video_paly/biz/courseware/course_service.h"

#include <exception>

#include "pelk_video_paly/apis/request_service.h"
#include "pelk_video_paly/biz/ai/ai_request.h"
#include "pelk_video_paly/biz/ai/ai_service_reply.h"
#include "pelk_video_paly/utils/tools.h"

namespace pelk {
namespace {

constexpr const char* kCourseExportFailed = "导出课件失败，请稍后再重试";

using Query = std::vector<std::pair<std::string, std::string>>;

// The call's own keys are appended to the common ones of aiServiceQuery; a key present in both
// would be sent twice, not replaced.
Query queryOf(const std::string& videoFid, Query keys) {
    auto query = aiServiceQuery(videoFid);
    for (auto& key : keys) query.push_back(std::move(key));
    return query;
}

// The task a generation call answered; a refusal fails as an HTTP error with its reply.
CourseTask generationTask(HttpReply reply, const std::string& path) {
    // The decoded body is written back into the reply, so the error thrown below carries it in
    // readable form. A handler that decodes the body of that error again is then given an already
    // decoded one.
    reply.data = decodeAIReplyBody(std::move(reply.data));
    const AIServiceReply envelope(reply.data);
    if (envelope.isFail()) {
        RequestOptions request;
        request.path = path;
        // A refusal inside a successful HTTP reply is thrown as the same type as a failed request,
        // so callers need one handler for both. The request in the error names only the path, not
        // the query or body.
        throw HttpError(HttpErrorType::badResponse, std::move(request),
                        "courseware refused: " + envelope.msg(), std::move(reply));
    }
    return CourseTask::fromReply(reply.data);
}

toolkit::Task<CourseTask> postGeneration(std::string path, std::string videoFid, Json body) {
    // `path` is not moved into the call, because a refusal needs it afterwards for the error.
    HttpReply reply =
        co_await service().noteRequest(path, aiServiceQuery(videoFid), std::move(body), RequestMethod::post);
    co_return generationTask(std::move(reply), path);
}

// An export call's record; a failed call gives the error reply's code and message.
toolkit::Task<CourseExportData> exportCall(std::string path, Query query, std::optional<Json> body,
                                           RequestMethod method, std::string videoFid,
                                           CourseExportOption option) {
    Json answer;
    try {
        HttpReply reply = co_await service().noteRequest(path, std::move(query), std::move(body), method);
        answer = decodeAIReplyBody(std::move(reply.data));
    } catch (const HttpError& error) {
        // Without a reply, or with a body that is no object, the record gets the code -1 and the
        // general text. A body with code 7 and an empty message keeps the 7 but still gets that
        // text, so the user has something to read.
        const Json errorBody = error.reply ? decodeAIReplyBody(error.reply->data) : Json();
        const bool hasBody = errorBody.is_object();
        const std::string msg = hasBody ? ToolsExt::getString(errorBody, "msg") : std::string();
        // Built in the shape of a service reply, so that fromReply handles success and failure
        // alike. It has no "data", so the record ends up without a task.
        answer = Json{{"code", hasBody ? ToolsExt::getInt(errorBody, "code") : -1},
                      {"msg", msg.empty() ? kCourseExportFailed : msg}};
    }
    // Only HttpError is turned into a record; other exceptions pass on to the caller.
    co_return CourseExportData::fromReply(answer, videoFid, option);
}

}  // namespace

toolkit::Task<std::optional<CourseSupport>> requestCourseSupport(std::string videoFid) {
    auto query = queryOf(videoFid, {{"video_fid", videoFid}, {"fetch_ai_course", "1"}});
    std::optional<CourseSupport> support;
    try {
        const HttpReply reply = co_await service().noteRequest("/ai/check", std::move(query));
        // Reading the reply is inside the try as well, so a malformed answer has the same effect
        // as a failed request.
        support = CourseSupport::fromReply(decodeAIReplyBody(reply.data));
    } catch (const std::exception&) {
        // Without an answer the feature is simply not offered.
    }
    co_return support;
}

// Starts a new task and therefore sends no task id. A refusal or a failed request is thrown, not
// returned.
toolkit::Task<CourseTask> requestCourseSubmit(std::string videoFid, std::string userRight) {
    Json body{{"video_fid", videoFid}, {"user_right", userRight}};
    CourseTask task = co_await postGeneration("/ai/courseware/submit", videoFid, std::move(body));
    co_return task;
}

toolkit::Task<CourseTask> requestCourseRetry(std::string videoFid, std::string taskId) {
    // Names the task to run again, where a submit names only the video and the user's right.
    Json body{{"video_fid", videoFid}, {"task_id", taskId}};
    CourseTask task = co_await postGeneration("/ai/courseware/retry", videoFid, std::move(body));
    co_return task;
}

toolkit::Task<CourseTask> requestCourseInitail(std::string videoFid, std::string courseId) {
    // Names the courseware and not a task; the answer is again a generation task, read as for
    // submit and retry.
    Json body{{"video_fid", videoFid}, {"course_id", courseId}};
    CourseTask task = co_await postGeneration("/ai/courseware/initail", videoFid, std::move(body));
    co_return task;
}

toolkit::Task<CourseData> requestCourseResult(std::string videoFid, std::string taskId) {
    auto query = queryOf(videoFid, {{"video_fid", videoFid}, {"task_id", taskId}});
    HttpReply reply = co_await service().noteRequest("/ai/courseware/result", std::move(query));
    // The envelope is not checked for a refusal here, unlike in generationTask: whatever arrives
    // in a successful HTTP reply goes into the record, and only a thrown failure reaches the
    // caller as an exception.
    CourseData data = CourseData::fromReply(decodeAIReplyBody(std::move(reply.data)));
    co_return data;
}

toolkit::Task<CourseVersion> requestCourseVersion(std::string videoFid, std::string courseFid,
                                                  std::string courseId) {
    auto query =
        queryOf(videoFid, {{"video_fid", videoFid}, {"course_fid", courseFid}, {"course_id", courseId}});
    CourseVersion out;
    try {
        HttpReply reply = co_await service().noteRequest("/ai/courseware/query", std::move(query));
        const Json body = decodeAIReplyBody(std::move(reply.data));
        out.code = ToolsExt::getInt(body, "code");
        const auto& data = ToolsExt::at(body, "data");
        // The version is read only from an accepted reply with data; otherwise it keeps its
        // initial value, and the caller has to look at `code`.
        if (out.code == 0 && !data.is_null()) out.version = ToolsExt::getString(data, "version");
    } catch (const HttpError& error) {
        const Json body = error.reply ? decodeAIReplyBody(error.reply->data) : Json();
        // A failure without a readable code becomes -1, so that it cannot pass for the 0 of an
        // accepted reply.
        out.code = body.is_object() && body.contains("code") ? ToolsExt::getInt(body, "code") : -1;
    }
    co_return out;
}

toolkit::Task<std::optional<CourseDetail>> requestCourseUpdate(CourseDetail detail) {
    // The version held here goes along with the pages, so the service can tell which state the
    // edit started from.
    Json body{{"video_fid", detail.videoFid},
              {"course_id", detail.courseId},
              {"version", detail.version},
              {"courseware_content", detail.createUpdateList()}};
    std::optional<CourseDetail> saved;
    try {
        HttpReply reply = co_await service().noteRequest(
            "/ai/courseware/update", aiServiceQuery(detail.videoFid), std::move(body), RequestMethod::post);
        const Json answer = decodeAIReplyBody(std::move(reply.data));
        const auto& data = ToolsExt::at(answer, "data");
        // Only code 0 together with data counts as saved, and the detail returned is the service's
        // answer, not the one sent. A refusal therefore looks the same to the caller as a failed
        // request.
        if (ToolsExt::getInt(answer, "code") == 0 && !data.is_null()) saved = CourseDetail::fromJson(data);
    } catch (const std::exception&) {
        // Not saved: the caller puts the list back.
    }
    co_return saved;
}

toolkit::Task<CourseExportData> requestCourseExport(std::string videoFid, std::string courseId,
                                                    CourseExportOption option, std::string fileName) {
    Json body{{"video_fid", videoFid},
              {"course_id", courseId},
              {"type", option.requestType()},
              {"file_name", fileName}};
    CourseExportData data = co_await exportCall("/ai/courseware/export", aiServiceQuery(videoFid),
                                                std::move(body), RequestMethod::post, videoFid, option);
    co_return data;
}

toolkit::Task<CourseExportData> requestCourseExportResult(std::string videoFid, std::string taskId,
                                                          CourseExportOption option) {
    // This call names the video "fid", where the other calls here say "video_fid"; the two keys
    // are not interchangeable.
    auto query = queryOf(videoFid, {{"fid", videoFid}, {"task_id", taskId}});
    // Goes through the same exportCall as the export itself, so a failed poll also comes back as a
    // record: without a task, its finish() is true.
    CourseExportData data = co_await exportCall("/ai/courseware/export/result", std::move(query),
                                                std::nullopt, RequestMethod::get, videoFid, option);
    co_return data;
}

}  // namespace pelk
