/*
 * Makes a changed copy of the audio slice: it starts from the current values and overwrites those
 * for which a change is given. The isNext and isPrev flags are not recomputed from idx or playList
 * here.
 */
#include "pelk_video_paly/store/audio_state.h"

#include "pelk_video_paly/store/copy_with.h"

namespace pelk {

AudioState AudioState::copyWith(const Changes& c) const {
    AudioState s = *this;
    takeIfGiven(s.playerId, c.playerId);
    takeIfGiven(s.requestPlaylist, c.requestPlaylist);
    takeIfGiven(s.audioMode, c.audioMode);
    takeIfGiven(s.playPos, c.playPos);
    takeIfGiven(s.duration, c.duration);
    takeIfGiven(s.curPos, c.curPos);
    takeIfGiven(s.idx, c.idx);
    takeIfGiven(s.isNext, c.isNext);
    takeIfGiven(s.isPrev, c.isPrev);
    takeIfGiven(s.speed, c.speed);
    takeIfGiven(s.playState, c.playState);
    takeIfGiven(s.playList, c.playList);
    return s;
}

}  // namespace pelk
