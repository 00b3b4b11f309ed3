#include "pelk_video_paly/biz/subtitle/video_subtitle_reducer.h"

#include "toolkit/store/reducer.h"

namespace pelk {

VideoSubtitleState UpdateInlineSubtitleInfoAction::handler(const VideoSubtitleState& state,
                                                           const UpdateInlineSubtitleInfoAction& action) {
    return state.copyWith({.subtitleEnable = true, .inlineSubtitleList = action.subtitleList});
}

VideoSubtitleState UpdateExtenalSubtitleInfoAction::handler(const VideoSubtitleState& state,
                                                            const UpdateExtenalSubtitleInfoAction& action) {
    return state.copyWith({.subtitleEnable = true,
                           .extenalSubtitlePage = action.page,
                           .extenalSubtitleList = action.subtitleList});
}

VideoSubtitleState UpdateSubtitleSelectAction::handler(const VideoSubtitleState& state,
                                                       const UpdateSubtitleSelectAction& action) {
    return state.copyWith({.subtitleIndex = action.subtitleIndex});
}

VideoSubtitleState UpdateSubtitleSettingAction::handler(const VideoSubtitleState& state,
                                                        const UpdateSubtitleSettingAction& action) {
    return state.copyWith(
        {.subtitleFontSize = action.subtitleFontSize, .subtitleTimeOffset = action.subtitleTimeOffset});
}

VideoSubtitleState videoSubtitleReducer(const VideoSubtitleState& state, const toolkit::ActionRef& action) {
    static const auto reducer =
        toolkit::typedReducers<VideoSubtitleState, UpdateInlineSubtitleInfoAction,
                               UpdateExtenalSubtitleInfoAction, UpdateSubtitleSelectAction,
                               UpdateSubtitleSettingAction, ResetSubtitleDataAction>();
    return reducer(state, action);
}

}  // namespace pelk
