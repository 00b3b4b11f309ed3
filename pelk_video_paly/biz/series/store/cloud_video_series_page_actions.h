#pragma once

#include "pelk_video_paly/biz/series/store/cloud_video_series_page_state.h"

namespace pelk {

// Replaces the whole panel state; the panel's thunks build it from the current one.
struct UpdateStateAction {
    CloudVideoSeriesPageState state;
    static CloudVideoSeriesPageState handler(const CloudVideoSeriesPageState& state,
                                             const UpdateStateAction& action);
};

// Marks an entry as playing; dispatched again for the same entry so that the list
// redraws the progress written into it. A null entry keeps the one playing: "nothing
// playing" is marked with an entry made from an empty record instead.
struct PlaySeriesVideoAction {
    SeriesVideoPtr item;
    static CloudVideoSeriesPageState handler(const CloudVideoSeriesPageState& state,
                                             const PlaySeriesVideoAction& action);
};

}  // namespace pelk
