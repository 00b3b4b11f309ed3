#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/async/task.h"
#include "toolkit/json/json.h"

namespace pelk {

// The AI subtitle service's answer to whether it can make subtitles for a video.
struct AISubtitleCheckResp {
    std::int64_t code = 0;
    // Only a language the player knows a label for.
    std::optional<std::string> defaultLang;
    std::string userRight = "svip";
    std::vector<std::string> supportLangs;
    std::vector<std::string> supportTranslate;

    bool isSuccess() const { return code == 200 || code == 0; }
    // Throws toolkit::TypeError on a value of the wrong kind.
    static AISubtitleCheckResp fromJson(const toolkit::Json& json);
};

// The service's answer to a task submission.
struct AISubtitleSubmitResp {
    AISubtitleSubmitResp() {}  // NOLINT: user-provided on purpose (coroutine frames)
    std::int64_t code = 0;
    std::optional<std::int64_t> predictCompleteTime;  // ms
    std::optional<std::string> taskId;
    std::optional<std::int64_t> status;
    std::optional<std::int64_t> tqGap;  // ms

    bool isSuccess() const { return code == 200 || code == 0; }
    // Throws toolkit::TypeError on a value of the wrong kind.
    static AISubtitleSubmitResp fromJson(const toolkit::Json& json);
};

// The state of a task, with its text once complete.
struct AISubtitleResultResp {
    AISubtitleResultResp() {}  // NOLINT: user-provided on purpose (coroutine frames)
    std::int64_t code = 0;
    std::optional<std::int64_t> status;
    std::optional<std::int64_t> tqGap;  // ms
    std::optional<std::string> content;
    std::int64_t progress = 0;  // percent
    bool bilingual = false;     // what was asked for, not what the reply says

    bool isSuccess() const { return code == 200 || code == 0; }
    // Throws toolkit::TypeError on a value of the wrong kind.
    static AISubtitleResultResp fromJson(const toolkit::Json& json, bool bilingual);
};

// Asks the AI subtitle service about a video; none on any failure of the request or
// of its reading.
[[nodiscard]] toolkit::Task<std::optional<AISubtitleCheckResp>> requestSubtitleCheck(std::string fid);

// Submits a task for the video's subtitle in `targetLang` (a translation when it
// differs from `sourceLang`). None on any failure, except a refusal that came with a
// reply of the service: that reply is read like any other.
[[nodiscard]] toolkit::Task<std::optional<AISubtitleSubmitResp>> requestSubtitleTaskSubmit(
    std::string fid, std::string sourceLang, std::string targetLang, std::string userRight);

// The state of a task; none on any failure of the request or of its reading.
[[nodiscard]] toolkit::Task<std::optional<AISubtitleResultResp>> requestSubtitleTaskResult(std::string taskId,
                                                                                           bool bilingual);

}  // namespace pelk
