#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pelk_video_paly/biz/subtitle/ai_subtitle_data.h"
#include "pelk_video_paly/model/subtitle_data/subtitle_info.h"

namespace pelk {

// The subtitle slice of the application store: the tracks found for the current video
// and the display settings. Reset whenever another video starts.
struct VideoSubtitleState {
    // Some subtitle source exists; the subtitle button shows only then.
    bool subtitleEnable = false;
    std::int64_t subtitleIndex = -1;  // engine track shown, -1 for none
    std::string subtitleFontSize = "default";
    std::int64_t subtitleTimeOffset = 0;   // ms
    std::int64_t extenalSubtitlePage = 0;  // last folder page loaded, pages count from 1
    std::optional<SubtitleList> inlineSubtitleList;
    std::optional<SubtitleList> extenalSubtitleList;
    // What the AI subtitle service offers for the video; none until it answered.
    AISubtitleDataPtr aiSubtitleData;

    static VideoSubtitleState initialState() { return {}; }

    bool hasInlineSubtitle() const { return inlineSubtitleList && !inlineSubtitleList->empty(); }
    bool hasExtenalSubtitle() const { return extenalSubtitleList && !extenalSubtitleList->empty(); }
    bool onlyExistAISubtitle() const {
        return !hasInlineSubtitle() && !hasExtenalSubtitle() && aiSubtitleData != nullptr;
    }
    // The AI subtitle the engine shows now, if any.
    AISubtitleItemPtr shwoingAISubtitle() const {
        const auto& last = aiSubtitleData ? aiSubtitleData->lastSelect : nullptr;
        return last && last->subtitleInfo->index == subtitleIndex ? last : nullptr;
    }
    bool isTranslateSelected() const {
        return aiSubtitleData && aiSubtitleData->lastSelect && aiSubtitleData->lastSelect->isTranslate;
    }

    bool operator==(const VideoSubtitleState&) const = default;
};

}  // namespace pelk
