/*
 * Computes the panel's next state for its two actions: one takes over the state the action
 * carries, the other copies the current state and changes only the playing entry.
 */
#include "pelk_video_paly/biz/series/store/cloud_video_series_page_actions.h"

namespace pelk {

CloudVideoSeriesPageState UpdateStateAction::handler(const CloudVideoSeriesPageState&,
                                                     const UpdateStateAction& action) {
    return action.state;
}

CloudVideoSeriesPageState PlaySeriesVideoAction::handler(const CloudVideoSeriesPageState& state,
                                                         const PlaySeriesVideoAction& action) {
    auto next = state;
    if (action.item) next.playingVideo = action.item;
    return next;
}

}  // namespace pelk
