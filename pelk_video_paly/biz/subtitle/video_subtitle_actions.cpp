/*
 * Computes the next subtitle slice for an action. Every handler but the reset copies the old
 * state, changes its own fields and returns the copy, so the state passed in stays as it was and
 * the other fields carry over.
 */
#include "pelk_video_paly/biz/subtitle/video_subtitle_actions.h"

#include "pelk_video_paly/utils/copy_with.h"

namespace pelk {

VideoSubtitleState UpdateInlineSubtitleInfoAction::handler(const VideoSubtitleState& state,
                                                           const UpdateInlineSubtitleInfoAction& action) {
    auto next = state;
    next.subtitleEnable = true;
    next.inlineSubtitleList = action.subtitleList;
    return next;
}

VideoSubtitleState UpdateExtenalSubtitleInfoAction::handler(const VideoSubtitleState& state,
                                                            const UpdateExtenalSubtitleInfoAction& action) {
    auto next = state;
    next.subtitleEnable = true;
    // Page and list change together: the list must already hold the pages up to this number,
    // because the next request asks for the one after it.
    next.extenalSubtitlePage = action.page;
    next.extenalSubtitleList = action.subtitleList;
    return next;
}

VideoSubtitleState UpdateSubtitleSelectAction::handler(const VideoSubtitleState& state,
                                                       const UpdateSubtitleSelectAction& action) {
    auto next = state;
    // The AI data stays as it is; shwoingAISubtitle() compares its index with this one and gives
    // null when they differ.
    next.subtitleIndex = action.subtitleIndex;
    return next;
}

VideoSubtitleState UpdateSubtitleSettingAction::handler(const VideoSubtitleState& state,
                                                        const UpdateSubtitleSettingAction& action) {
    auto next = state;
    takeIfGiven(next.subtitleFontSize, action.subtitleFontSize);
    takeIfGiven(next.subtitleTimeOffset, action.subtitleTimeOffset);
    return next;
}

VideoSubtitleState UpdateAiSubtitleDataAction::handler(const VideoSubtitleState& state,
                                                       const UpdateAiSubtitleDataAction& action) {
    auto next = state;
    next.subtitleEnable = true;
    next.aiSubtitleData = action.aiSubtitleData;
    return next;
}

VideoSubtitleState ResetSubtitleDataAction::handler(const VideoSubtitleState&,
                                                    const ResetSubtitleDataAction&) {
    // The display settings go back as well: font size "default", offset 0, no track (-1) and page
    // 0.
    return VideoSubtitleState::initialState();
}

}  // namespace pelk
