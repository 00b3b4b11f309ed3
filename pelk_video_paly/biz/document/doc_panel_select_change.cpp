/*
 * Linear lookups from a play position to the first paragraph, then the first word, that spans it,
 * both ends inclusive.
 */
#include "pelk_video_paly/biz/document/doc_panel_select_change.h"

namespace pelk {

std::optional<int> getBlockAtTime(const AIFullText& transcript, std::int64_t ms) {
    for (std::size_t i = 0; i < transcript.paragraphs.size(); ++i) {
        const auto& words = transcript.paragraphs[i].words;
        if (words.empty()) continue;
        // Only the outer times count, so a position in a pause between two words still finds the
        // paragraph, while getItemAtTime returns null there.
        if (words.front().startTime <= ms && words.back().endTIme >= ms) return int(i);
    }
    return std::nullopt;
}

const AIFullTextParagraphWord* getItemAtTime(const AIFullTextParagraph& paragraph, std::int64_t ms) {
    for (const auto& word : paragraph.words) {
        if (word.startTime <= ms && word.endTIme >= ms) return &word;
    }
    return nullptr;
}

}  // namespace pelk
