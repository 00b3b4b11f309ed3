#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pelk_video_paly/biz/subtitle/ai_subtitle_item.h"

namespace pelk {

// What the AI subtitle service offers for the current video and what the user chose
// of it. Held by the subtitle slice; only `lastSelect` changes in place.
struct AISubtitleData {
    // The speech language the service proposes; emptied when the file has a history.
    std::optional<std::string> serverDefaultLang;
    std::vector<std::string> supportLangs;
    std::vector<std::string> supportTranslate;  // target languages of translation
    std::string userRight = "svip";
    AISubtitleItemPtr defaultItem;
    AISubtitleItemPtr transItem;
    AISubtitleItemPtr lastSelect;
    std::optional<std::string> historyDefaultLang;
    std::optional<std::string> historyTransLang;
    bool enableBilingual = false;
};

using AISubtitleDataPtr = std::shared_ptr<AISubtitleData>;

}  // namespace pelk
