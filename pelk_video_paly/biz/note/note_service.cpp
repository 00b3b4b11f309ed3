#include "pelk_video_paly/biz/note/note_service.h"

#include <exception>

#include "pelk_video_paly/apis/request_service.h"
#include "pelk_video_paly/biz/ai/ai_request.h"
#include "pelk_video_paly/utils/tools.h"

namespace pelk {

toolkit::Task<NoteSupportReply> requestNoteSupport(std::string fid) {
    auto query = aiServiceQuery(fid);
    query.emplace_back("video_fid", fid);
    NoteSupportReply out;
    try {
        const HttpReply reply = co_await service().noteRequest("/ai/doc/check", std::move(query));
        out.noteId = ToolsExt::getString(ToolsExt::at(reply.data, "data"), "doc_id");
    } catch (const std::exception&) {
        // No answer: the panel offers to create the document.
    }
    co_return out;
}

}  // namespace pelk
