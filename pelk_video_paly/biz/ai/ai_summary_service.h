#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "pelk_video_paly/apis/http_types.h"
#include "pelk_video_paly/biz/ai/ai_doc_result_reader.h"
#include "pelk_video_paly/biz/ai/ai_task.h"
#include "toolkit/async/task.h"

namespace pelk {

// The AI summary's calls to the AI service. None catches anything: the client's errors
// reach the caller, and an HTTP error status carries the reply.

// A result reply holds the transcript with every word's timing: two hours of speech
// come to about 7 MB, past the usual bound of a reply.
inline constexpr std::size_t kAIDocResultMaxBytes = 32 * 1024 * 1024;

// The result call's reply, and the transcripts its reader took out of the body.
struct AIDocResultReply {
    AIDocResultReply() {}  // NOLINT: user-provided on purpose (see HttpReply)
    HttpReply reply;
    AIDocTranscripts transcripts;
};

// Whether the AI summary is offered for the video and which of its tasks exist.
[[nodiscard]] toolkit::Task<HttpReply> checkAIDocSupport(std::string fid);
// The tasks' results.
[[nodiscard]] toolkit::Task<AIDocResultReply> queryAIDocResult(std::vector<std::string> taskIds,
                                                               std::string fid);
// `userRight`: "zvip", "svip", "" or "free_limit".
[[nodiscard]] toolkit::Task<HttpReply> submitAIDocTask(std::string userRight, std::string fid);
[[nodiscard]] toolkit::Task<HttpReply> retrySubmitAIDocTask(std::vector<std::string> taskIds,
                                                            std::string fid);
// Saves the transcript as a file beside the video in the drive.
[[nodiscard]] toolkit::Task<HttpReply> exportAIDoc(std::string fileName, std::string taskId, ExportType type,
                                                   std::string fid);

}  // namespace pelk
