#pragma once

#include <string>

#include "toolkit/async/task.h"

namespace pelk {

// The video's note document as the AI service knows it.
struct NoteSupportReply {
    std::string noteId;  // empty when the video has no note document
};

// Looks up the video's note document. Never fails: without an answer the video has
// no known document.
[[nodiscard]] toolkit::Task<NoteSupportReply> requestNoteSupport(std::string fid);

}  // namespace pelk
