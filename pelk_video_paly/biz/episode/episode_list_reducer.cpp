/*
 * Maps the two episode list actions to their reduce functions and applies the matching one to the
 * slice.
 */
#include "pelk_video_paly/biz/episode/episode_list_reducer.h"

#include "pelk_video_paly/biz/episode/episode_list_actions.h"
#include "toolkit/store/reducer.h"

namespace pelk {

EpisodeListState episodeListReducer(const EpisodeListState& state, const toolkit::ActionRef& action) {
    // Built on the first call and reused; a new action type takes effect only once it is
    // registered here.
    static const auto reducer = toolkit::SliceReducer<EpisodeListState>()
                                    .on<EpisodeUpdateListAction>(&EpisodeUpdateListAction::reduce)
                                    .on<EpisodeEnableAutoPlayAction>(&EpisodeEnableAutoPlayAction::reduce);
    return reducer(state, action);
}

}  // namespace pelk
