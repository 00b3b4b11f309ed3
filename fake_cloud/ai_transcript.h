#pragma once

#include <cstdint>

#include "toolkit/json/json.h"

namespace fake_cloud {

// The shape of a generated transcript: `sentences` sentences of `wordsPerSentence`
// words, `sentencesPerParagraph` to a paragraph, spread evenly over `durationMs`.
struct TranscriptShape {
    int sentences = 12;
    int wordsPerSentence = 6;
    int sentencesPerParagraph = 4;
    std::int64_t durationMs = 10'000;
};

// Two hours of speech with every word's timing: about 7 MB as JSON.
inline constexpr TranscriptShape kTwoHourTranscript{5000, 12, 5, 7'200'000};

// A transcript task's "transcription_detail" object.
toolkit::Json transcriptionDetail(const TranscriptShape& shape);

// A whole finished transcript task object, as a result reply lists it.
toolkit::Json finishedTranscriptTask(const std::string& taskId, const TranscriptShape& shape);

}  // namespace fake_cloud
