#pragma once

#include <cstdint>

namespace pelk {

// Counts the videos the subtitle slice has been reset for. Subtitle work that waits on
// the network notes the count when it starts and writes nothing when it has moved on:
// its answer belongs to a video that is no longer shown.
std::uint64_t subtitleVideoEpoch();
void advanceSubtitleVideoEpoch();

}  // namespace pelk
