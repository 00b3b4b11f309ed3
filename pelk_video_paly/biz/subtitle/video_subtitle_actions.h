#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pelk_video_paly/biz/subtitle/video_subtitle_state.h"

namespace pelk {

// A track list only ever arrives when there is something to show, so every list update
// also turns the subtitle button on; nothing but the reset turns it off again.

struct UpdateInlineSubtitleInfoAction {
    SubtitleList subtitleList;
    static VideoSubtitleState handler(const VideoSubtitleState& state,
                                      const UpdateInlineSubtitleInfoAction& action);
};

struct UpdateExtenalSubtitleInfoAction {
    SubtitleList subtitleList;  // every page loaded so far
    std::int64_t page = 0;
    static VideoSubtitleState handler(const VideoSubtitleState& state,
                                      const UpdateExtenalSubtitleInfoAction& action);
};

struct UpdateSubtitleSelectAction {
    std::int64_t subtitleIndex = -1;
    static VideoSubtitleState handler(const VideoSubtitleState& state,
                                      const UpdateSubtitleSelectAction& action);
};

// An absent value keeps the current setting.
struct UpdateSubtitleSettingAction {
    std::optional<std::string> subtitleFontSize;
    std::optional<std::int64_t> subtitleTimeOffset;  // ms
    static VideoSubtitleState handler(const VideoSubtitleState& state,
                                      const UpdateSubtitleSettingAction& action);
};

struct UpdateAiSubtitleDataAction {
    AISubtitleDataPtr aiSubtitleData;
    static VideoSubtitleState handler(const VideoSubtitleState& state,
                                      const UpdateAiSubtitleDataAction& action);
};

struct ResetSubtitleDataAction {
    static VideoSubtitleState handler(const VideoSubtitleState& state, const ResetSubtitleDataAction& action);
};

}  // namespace pelk
