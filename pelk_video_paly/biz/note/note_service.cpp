/*
 * Asks the AI service to look up or create a video's note document. Both requests decode the reply
 * body and take the document id from the same place in it. Failures of the request come back as
 * reply values: an empty id, and for a creation also a code.
 */
#include "pelk_video_paly/biz/note/note_service.h"

#include <exception>
#include <optional>

#include "pelk_video_paly/apis/http_types.h"
#include "pelk_video_paly/apis/request_service.h"
#include "pelk_video_paly/biz/ai/ai_request.h"
#include "pelk_video_paly/biz/ai/ai_service_reply.h"
#include "pelk_video_paly/utils/tools.h"

namespace pelk {
namespace {

std::string docId(const toolkit::Json& body) {
    // The id sits one level down: {"data": {"doc_id": "n1"}} gives "n1".
    return ToolsExt::getString(ToolsExt::at(body, "data"), "doc_id");
}

}  // namespace

toolkit::Task<NoteSupportReply> requestNoteSupport(std::string fid) {
    auto query = aiServiceQuery(fid);
    query.emplace_back("video_fid", fid);
    NoteSupportReply out;
    try {
        const HttpReply reply = co_await service().noteRequest("/ai/doc/check", std::move(query));
        // Decoding stays inside the try, so an exception from it also leaves the id empty.
        out.noteId = docId(decodeAIReplyBody(reply.data));
    } catch (const std::exception&) {
        // No answer: the panel offers to create the document.
    }
    co_return out;
}

toolkit::Task<NoteCreateReply> requestNoteCreate(std::string fid, std::string reqId) {
    std::vector<std::pair<std::string, std::string>> query = {{"req_id", reqId}, {"entry", "video_player"}};
    // The request id travels in the query, the video in the posted body.
    std::optional<toolkit::Json> body = toolkit::Json{{"video_fid", fid}};
    NoteCreateReply out;
    try {
        const HttpReply reply = co_await service().noteRequest("/ai/doc/create", std::move(query),
                                                               std::move(body), RequestMethod::post);
        const toolkit::Json data = decodeAIReplyBody(reply.data);
        // Code and id are read independently; the id is what handleNoteCreate takes as success.
        out.code = ToolsExt::getInt(data, "code");
        out.noteId = docId(data);
    } catch (const HttpError& error) {
        // A refusal with a body names its reason; anything else has none.
        if (error.reply) {
            const toolkit::Json data = decodeAIReplyBody(error.reply->data);
            // Tested first so that a body without a code keeps the default -1, which createFailure
            // handles as a general failure.
            if (data.is_object() && data.contains("code")) out.code = ToolsExt::getInt(data, "code");
        }
    } catch (const std::exception&) {
    }
    co_return out;
}

}  // namespace pelk
