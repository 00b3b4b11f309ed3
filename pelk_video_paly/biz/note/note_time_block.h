#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/json/json_fwd.h"

namespace pelk {

// A note mark on the progress bar, as the note page reports it.
struct NoteTimeBlock {
    std::int64_t time = 0;  // whole seconds from the start of the video
    std::string text;

    // The marks' view keys are built from it, so equal blocks must agree.
    std::size_t hashCode() const;

    bool operator==(const NoteTimeBlock&) const = default;
};

// The marks of the page's block list, in its order: a block without text (white space
// only) is left out, and so is one at a time an earlier kept block has. Times read as
// whole seconds (a real number truncated, a text parsed, anything else 0).
std::vector<NoteTimeBlock> noteTimeBlocksFromPage(const toolkit::Json& blockList);

}  // namespace pelk
