/*
 * Clears the subtitle state for a new video; the AI items are reached through the store, so they
 * must be discarded before the dispatch drops them.
 */
#include "pelk_video_paly/biz/subtitle/video_subtitle_reset.h"

#include "pelk_video_paly/biz/subtitle/subtitle_video_epoch.h"
#include "pelk_video_paly/biz/subtitle/video_subtitle_actions.h"
#include "pelk_video_paly/store/app_store.h"

namespace pelk {

void resetVideoSubtitleState() {
    if (const auto& data = store().state().videoSubtitleState.aiSubtitleData) {
        if (data->defaultItem) data->defaultItem->discard();
        if (data->transItem) data->transItem->discard();
    }
    advanceSubtitleVideoEpoch();
    store().dispatch(ResetSubtitleDataAction{});
}

}  // namespace pelk
