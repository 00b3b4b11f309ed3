#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pelk_video_paly/biz/ai/ai_task.h"

namespace pelk {

// One segment of the sectioned progress bar, in percent of the duration: a chapter, or
// a stretch of the video that no chapter covers.
struct AISummaryBlock {
    double start = 0;
    double end = 0;
    std::optional<AISectionSummary> chapter;

    // "<chapter id> [<start>:<end>]" with one decimal.
    std::string toString() const;
};

// The segments for chapters (milliseconds) in a video of `durationSeconds`: each chapter
// clamped to the video, with the stretches between them. None while the duration is
// not known.
std::vector<AISummaryBlock> summaryBlocks(const std::vector<AISectionSummary>& chapters,
                                          std::int64_t durationSeconds);

// The first segment holding `percent`, or none.
const AISummaryBlock* blockAt(const std::vector<AISummaryBlock>& blocks, double percent);

}  // namespace pelk
