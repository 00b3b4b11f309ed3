/*
 * Holds the state changes behind the audio actions: each handler copies the slice, writes the
 * values its action carries and returns the copy, leaving the old state untouched. audioReducer()
 * registers these handlers by action type.
 */
#include "pelk_video_paly/store/audio_actions.h"

#include "pelk_video_paly/utils/copy_with.h"

namespace pelk {

AudioState UpdateAudioStateAction::handler(const AudioState& s, const UpdateAudioStateAction& a) {
    auto next = s;
    takeIfGiven(next.speed, a.speed);
    takeIfGiven(next.playState, a.playState);
    return next;
}

AudioState UpdateAudioTimeAction::handler(const AudioState& s, const UpdateAudioTimeAction& a) {
    auto next = s;
    takeIfGiven(next.playPos, a.playPos);
    takeIfGiven(next.duration, a.duration);
    takeIfGiven(next.curPos, a.curPos);
    return next;
}

AudioState UpdateAudioListAction::handler(const AudioState& s, const UpdateAudioListAction& a) {
    auto next = s;
    takeIfGiven(next.playList, a.playList);
    return next;
}

AudioState UpdateCurAudioIndexAction::handler(const AudioState& s, const UpdateCurAudioIndexAction& a) {
    const auto length = static_cast<int>(s.playList.size());
    auto next = s;
    // The index is stored as given, without a range check. With a list of 3, index 2 sets isNext
    // because 2 + 1 >= 3, and index 0 sets isPrev; with an empty list index 0 sets both.
    next.idx = a.idx;
    next.isNext = a.idx + 1 >= length;
    next.isPrev = a.idx == 0;
    return next;
}

AudioState UpdateAudioPlayerInfoAction::handler(const AudioState& s, const UpdateAudioPlayerInfoAction& a) {
    auto next = s;
    takeIfGiven(next.playerId, a.playerId);
    takeIfGiven(next.requestPlaylist, a.requestPlaylist);
    takeIfGiven(next.audioMode, a.audioMode);
    return next;
}

}  // namespace pelk
