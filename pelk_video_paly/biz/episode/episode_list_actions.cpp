/*
 * The state changes behind the episode list's two actions; each copies the state it is given,
 * changes the copy and returns it.
 */
#include "pelk_video_paly/biz/episode/episode_list_actions.h"

#include "pelk_video_paly/utils/copy_with.h"

namespace pelk {

EpisodeListState EpisodeUpdateListAction::reduce(const EpisodeListState& state,
                                                 const EpisodeUpdateListAction& action) {
    auto next = state;
    takeIfGiven(next.fid, action.fid);
    // The list is replaced as a whole, not merged, so an action with an empty list clears it.
    next.list = action.list;
    // A new list always starts with auto play allowed again.
    next.enableAutoPlay = true;
    return next;
}

EpisodeListState EpisodeEnableAutoPlayAction::reduce(const EpisodeListState& state,
                                                     const EpisodeEnableAutoPlayAction&) {
    auto next = state;
    next.enableAutoPlay = true;
    return next;
}

}  // namespace pelk
