#pragma once

#include "pelk_video_paly/biz/series/store/cloud_video_series_page_state.h"
#include "toolkit/store/action.h"

namespace pelk {

// Replaces the whole panel state; the panel's thunks build it from the current one.
struct UpdateStateAction {
    CloudVideoSeriesPageState state;
    static CloudVideoSeriesPageState handler(const CloudVideoSeriesPageState&,
                                             const UpdateStateAction& action) {
        return action.state;
    }
};

// Marks an entry as playing; dispatched again for the same entry so that the list
// redraws the progress written into it.
struct PlaySeriesVideoAction {
    SeriesVideoPtr item;
    static CloudVideoSeriesPageState handler(const CloudVideoSeriesPageState& state,
                                             const PlaySeriesVideoAction& action) {
        return state.copyWith({.playingVideo = action.item});
    }
};

CloudVideoSeriesPageState cloudVideoSeriesPageReducers(const CloudVideoSeriesPageState& state,
                                                       const toolkit::ActionRef& action);

}  // namespace pelk
