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

// Asks the AI subtitle service about a video; none on any failure of the request or
// of its reading.
[[nodiscard]] toolkit::Task<std::optional<AISubtitleCheckResp>> requestSubtitleCheck(std::string fid);

}  // namespace pelk
