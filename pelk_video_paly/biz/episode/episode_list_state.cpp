#include "pelk_video_paly/biz/episode/episode_list_state.h"

namespace pelk {

EpisodeListState EpisodeListState::copyWith(const Changes& c) const {
    EpisodeListState s = *this;
    if (c.fid) s.fid = *c.fid;
    if (c.list) s.list = *c.list;
    if (c.enableAutoPlay) s.enableAutoPlay = *c.enableAutoPlay;
    return s;
}

}  // namespace pelk
