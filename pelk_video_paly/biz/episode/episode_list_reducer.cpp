#include "pelk_video_paly/biz/episode/episode_list_reducer.h"

#include "toolkit/store/reducer.h"

namespace pelk {

EpisodeListState EpisodeUpdateListAction::reduce(const EpisodeListState& state,
                                                 const EpisodeUpdateListAction& action) {
    // A new list always starts with auto play allowed again.
    return state.copyWith({.fid = action.fid, .list = action.list, .enableAutoPlay = true});
}

EpisodeListState episodeListReducer(const EpisodeListState& state, const toolkit::ActionRef& action) {
    static const auto reducer = toolkit::SliceReducer<EpisodeListState>().on<EpisodeUpdateListAction>(
        &EpisodeUpdateListAction::reduce);
    return reducer(state, action);
}

}  // namespace pelk
