/*
 * Cuts a video's duration into percentage segments, with and without a chapter, and finds the
 * segment at a given percentage.
 */
#include "pelk_video_paly/component/slider/ai_summary_block.h"

#include <algorithm>
#include <cstdio>

namespace pelk {

std::string AISummaryBlock::toString() const {
    char range[64];
    std::snprintf(range, sizeof range, " [%.1f:%.1f]", start, end);
    // Without a chapter the text starts with the space, as in " [0.0:10.0]".
    return (chapter ? chapter->id : std::string()) + range;
}

std::vector<AISummaryBlock> summaryBlocks(const std::vector<AISectionSummary>& chapters,
                                          std::int64_t durationSeconds) {
    std::vector<AISummaryBlock> blocks;
    const double dms = static_cast<double>(durationSeconds) * 1000.0;
    // Nothing to divide by before the duration is known.
    if (dms <= 0) return blocks;
    const auto percent = [dms](std::int64_t ms) {
        return std::clamp(static_cast<double>(ms) / dms * 100.0, 0.0, 100.0);
    };
    std::int64_t prev = 0;
    for (const auto& chapter : chapters) {
        // Chapters at 10-40 s and 50-100 s of a 100 s video give 0-10, 10-40, 40-50 and 50-100,
        // the first and third without a chapter. `prev` follows the order given, so the chapters
        // are expected sorted by start.
        if (prev < chapter.start) blocks.push_back({percent(prev), percent(chapter.start), std::nullopt});
        blocks.push_back({percent(chapter.start), percent(chapter.end), chapter});
        prev = chapter.end;
    }
    if (static_cast<double>(prev) < dms) blocks.push_back({percent(prev), 100.0, std::nullopt});
    return blocks;
}

const AISummaryBlock* blockAt(const std::vector<AISummaryBlock>& blocks, double percent) {
    const auto it = std::find_if(blocks.begin(), blocks.end(), [percent](const AISummaryBlock& b) {
        // Both ends count, so a border shared by two segments belongs to the earlier one. The
        // returned pointer holds only while the vector stays unchanged.
        return b.start <= percent && percent <= b.end;
    });
    return it == blocks.end() ? nullptr : &*it;
}

}  // namespace pelk
