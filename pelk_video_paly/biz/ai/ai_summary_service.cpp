/*
 * Makes the AI summary's calls: each one builds its query or body, sends it through the shared
 * client and returns the reply. The result query is the special case, since its reply can be
 * large: it raises the size limit and installs a reader that separates the transcripts from the
 * rest of the body. A reply that arrives as text goes through the same reader afterwards, so the
 * caller finds body and transcripts in the same places either way.
 */
#include "pelk_video_paly/biz/ai/ai_summary_service.h"

#include <memory>

#include "pelk_video_paly/apis/request_service.h"
#include "pelk_video_paly/biz/ai/ai_request.h"
#include "pelk_video_paly/biz/ai/ai_service_reply.h"
#include "toolkit/core/errors.h"

namespace pelk {
namespace {

// The ids "a" and "b" give "a,b"; an empty list gives an empty string.
std::string joinIds(const std::vector<std::string>& ids) {
    std::string out;
    for (const auto& id : ids) {
        if (!out.empty()) out += ',';
        out += id;
    }
    return out;
}

}  // namespace

// Parameters are taken by value here and in the calls below, because a coroutine keeps its own
// copies of them and they stay valid across the wait.
toolkit::Task<HttpReply> checkAIDocSupport(std::string fid) {
    auto query = aiServiceQuery(fid);
    query.emplace_back("video_fid", fid);
    query.emplace_back("fetch_ai_manuscript", "1");
    HttpReply reply = co_await service().noteRequest("/ai/check", std::move(query));
    co_return reply;
}

toolkit::Task<AIDocResultReply> queryAIDocResult(std::vector<std::string> taskIds, std::string fid) {
    auto query = aiServiceQuery(fid);
    query.emplace_back("video_fid", fid);
    query.emplace_back("task_ids", joinIds(taskIds));
    // The transport's reading of a JSON reply (the last one, after any retry) leaves its
    // transcripts here.
    auto transcripts = std::make_shared<AIDocTranscripts>();
    CallOptions options;
    options.maxJsonBytes = kAIDocResultMaxBytes;
    // Captures the pointer by value, so the place it writes to lives as long as the reader does,
    // even where the options outlast this function. A later run replaces the transcripts of an
    // earlier one.
    options.readJson = [transcripts](std::string_view text, const toolkit::JsonLimits& limits) {
        AIDocResultBody read = readAIDocResult(text, limits);
        *transcripts = std::move(read.transcripts);
        return std::move(read.body);
    };
    HttpReply reply = co_await service().noteRequest("/ai/manuscript/result", std::move(query), std::nullopt,
                                                     RequestMethod::get, std::move(options));
    AIDocResultReply result;
    if (reply.data.is_string()) {
        // Not labelled as JSON: read here, under this call's own bound; a text that is
        // not JSON stays as it is.
        toolkit::JsonLimits limits;
        limits.maxTextBytes = kAIDocResultMaxBytes;
        try {
            // The reader is given the string inside reply.data, so its result is complete before
            // that string is overwritten. If it throws, neither assignment runs: the text stays
            // and the transcripts remain empty.
            AIDocResultBody read = readAIDocResult(reply.data.get_ref<const std::string&>(), limits);
            reply.data = std::move(read.body);
            result.transcripts = std::move(read.transcripts);
        } catch (const toolkit::FormatError&) {
        }
    } else {
        // The call is over, so the transcripts can be moved out; they are empty if the reader
        // never ran.
        result.transcripts = std::move(*transcripts);
    }
    result.reply = std::move(reply);
    co_return result;
}

toolkit::Task<HttpReply> submitAIDocTask(std::string userRight, std::string fid) {
    Json body{{"video_fid", fid}, {"user_right", userRight}};
    HttpReply reply = co_await service().noteRequest("/ai/manuscript/submit", aiServiceQuery(fid),
                                                     std::move(body), RequestMethod::post);
    co_return reply;
}

toolkit::Task<HttpReply> retrySubmitAIDocTask(std::vector<std::string> taskIds, std::string fid) {
    // The ids travel as one comma-separated string, not as a JSON array.
    Json body{{"video_fid", fid}, {"task_ids", joinIds(taskIds)}};
    HttpReply reply = co_await service().noteRequest("/ai/manuscript/retry", aiServiceQuery(fid),
                                                     std::move(body), RequestMethod::post);
    co_return reply;
}

toolkit::Task<HttpReply> exportAIDoc(std::string fileName, std::string taskId, ExportType type,
                                     std::string fid) {
    Json body{
        {"task_id", taskId}, {"video_fid", fid}, {"type", exportTypeCode(type)}, {"file_name", fileName}};
    HttpReply reply = co_await service().noteRequest("/ai/manuscript/export", aiServiceQuery(fid),
                                                     std::move(body), RequestMethod::post);
    co_return reply;
}

}  // namespace pelk
