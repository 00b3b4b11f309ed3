/*
 * Generates a lecture transcript of a wanted size by cycling a short word list, with ids and
 * timings worked out from running counters, so the same shape gives the same result.
 */
#include "fake_cloud/ai_transcript.h"

#include <array>
#include <string>

namespace fake_cloud {
namespace {

// Words of a lecture, cycled.
constexpr std::array<const char*, 12> kWords = {"今天", "我们", "来讲", "视频", "里的", "重点",
                                                "首先", "看看", "这个", "例子", "然后", "总结"};

}  // namespace

toolkit::Json transcriptionDetail(const TranscriptShape& shape) {
    const int words = shape.sentences * shape.wordsPerSentence;
    // The default shape has 12 * 6 = 72 words, so 10000 / 72 gives 138 ms each and the last word
    // ends at 9936. The test for zero words avoids a division by zero.
    const std::int64_t step = words > 0 ? shape.durationMs / words : 0;
    toolkit::Json paragraphs = toolkit::Json::array();
    int wordIndex = 0;
    for (int s = 0; s < shape.sentences; ++s) {
        const int p = s / shape.sentencesPerParagraph;
        // Sentence 0 passes this test, so a paragraph exists before back() is used;
        // sentencesPerParagraph must not be 0.
        if (s % shape.sentencesPerParagraph == 0)
            paragraphs.push_back(
                {{"paragraph_id", "p" + std::to_string(p)}, {"words", toolkit::Json::array()}});
        auto& list = paragraphs.back()["words"];
        // wordIndex runs on across sentences, which keeps ids unique and start times in order.
        for (int w = 0; w < shape.wordsPerSentence; ++w, ++wordIndex) {
            const std::int64_t start = wordIndex * step;
            std::string text = kWords[static_cast<std::size_t>(wordIndex) % kWords.size()];
            if (w == shape.wordsPerSentence - 1) text += "。";
            list.push_back({{"id", "w" + std::to_string(wordIndex)},
                            {"sentence_id", "s" + std::to_string(s)},
                            {"paragraph_id", "p" + std::to_string(p)},
                            {"speaker_id", "1"},
                            {"start", start},
                            {"end", start + step},
                            {"text", text}});
        }
    }
    return {{"transcription", {{"paragraphs", std::move(paragraphs)}}}};
}

// 101 and 2 are the codes the summary routes use for a transcript and for a finished task.
toolkit::Json finishedTranscriptTask(const std::string& taskId, const TranscriptShape& shape) {
    return {{"task_id", taskId},
            {"task_type", 101},
            {"status", 2},
            {"msg", ""},
            {"error_code", 0},
            {"tq_gap", 0},
            {"predict_complete_time", 0},
            {"transcription_detail", transcriptionDetail(shape)}};
}

}  // namespace fake_cloud
