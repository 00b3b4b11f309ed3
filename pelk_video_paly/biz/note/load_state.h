#pragma once

namespace pelk {

// What the note panel shows.
enum class LoadState {
    idle,  // nothing decided yet, or a creation is running
    content,
    createError,
    notNetwork,  // creation failed while offline
};

}  // namespace pelk
