#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace pelk {

// A note mark on the progress bar, as the note page reports it.
struct NoteTimeBlock {
    std::int64_t time = 0;  // whole seconds from the start of the video
    std::string text;

    // The marks' view keys are built from it, so equal blocks must agree.
    std::size_t hashCode() const;

    bool operator==(const NoteTimeBlock&) const = default;
};

}  // namespace pelk
