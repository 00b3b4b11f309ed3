/*
 * Copies the episode list state and overwrites only the fields given in the changes; the original
 * stays as it was.
 */
#include "pelk_video_paly/biz/episode/episode_list_state.h"

#include "pelk_video_paly/store/copy_with.h"

namespace pelk {

EpisodeListState EpisodeListState::copyWith(const Changes& c) const {
    EpisodeListState s = *this;
    takeIfGiven(s.fid, c.fid);
    takeIfGiven(s.list, c.list);
    takeIfGiven(s.enableAutoPlay, c.enableAutoPlay);
    return s;
}

}  // namespace pelk
