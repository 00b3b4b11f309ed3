#pragma once

#include <cstdint>
#include <string>

#include "toolkit/async/task.h"

namespace pelk {

// The video's note document as the AI service knows it.
struct NoteSupportReply {
    std::string noteId;  // empty when the video has no note document
};

// What the AI service answered to a creation: a note id means success, whatever the code.
struct NoteCreateReply {
    NoteCreateReply() {}  // NOLINT: not an aggregate, so coroutine frames build it
    std::int64_t code = -1;
    std::string noteId;
};

// Looks up the video's note document. Never fails: without an answer the video has
// no known document.
[[nodiscard]] toolkit::Task<NoteSupportReply> requestNoteSupport(std::string fid);

// Creates the video's note document under the request id `reqId`. Never fails: a
// refusal gives the code its body carries, anything else code -1.
[[nodiscard]] toolkit::Task<NoteCreateReply> requestNoteCreate(std::string fid, std::string reqId);

}  // namespace pelk
