/*
 * Computes the next video slice for each action: every handler copies the state, changes the
 * fields its action covers and returns the copy. Optional fields go through takeIfGiven and so can
 * be left out, while plain fields are assigned each time.
 */
#include "pelk_video_paly/store/video_actions.h"

#include "pelk_video_paly/utils/copy_with.h"

namespace pelk {

VideoState ToolbarShowAction::handler(const VideoState& s, const ToolbarShowAction& a) {
    auto next = s;
    next.hoverOff = a.hoverOff;
    return next;
}

// The index and last play time are always replaced: an action that sets only playCookies also
// resets both to 0. An absent objKey keeps the old one, so this action cannot clear it.
VideoState UpdatePlayDataAction::handler(const VideoState& s, const UpdatePlayDataAction& a) {
    auto next = s;
    takeIfGiven(next.data, a.data);
    next.defaultIdx = a.defaultIdx;
    next.lastPlayTime = a.lastPlayTime;
    takeIfGiven(next.playCookies, a.playCookies);
    takeIfGiven(next.objKey, a.objKey);
    return next;
}

VideoState UpdateFullScreenAction::handler(const VideoState& s, const UpdateFullScreenAction& a) {
    auto next = s;
    next.isFullScreen = a.isFullScreen;
    return next;
}

// Changes the index alone; it is not checked against the size of data here.
VideoState UpdateSourceIndexAction::handler(const VideoState& s, const UpdateSourceIndexAction& a) {
    auto next = s;
    next.defaultIdx = a.defaultIdx;
    return next;
}

// Sending only isLoading = true therefore also removes an error shown before.
VideoState UpdateVideoLoadingStatusAction::handler(const VideoState& s,
                                                   const UpdateVideoLoadingStatusAction& a) {
    auto next = s;
    takeIfGiven(next.data, a.data);
    takeIfGiven(next.isLoading, a.isLoading);
    takeIfGiven(next.isTranscoding, a.isTranscoding);
    takeIfGiven(next.fileName, a.fileName);
    // Presence decides, not the value: a code of 0 still creates an error.
    next.error = a.code ? std::optional<VideoError>(VideoError{*a.code}) : std::nullopt;
    return next;
}

VideoState UpdateFileInfoAction::handler(const VideoState& s, const UpdateFileInfoAction& a) {
    auto next = s;
    takeIfGiven(next.fileName, a.fileName);
    takeIfGiven(next.fid, a.fid);
    takeIfGiven(next.pdirFid, a.pdirFid);
    takeIfGiven(next.fileSource, a.fileSource);
    return next;
}

// A volume of 0 or isPlaying = false counts as given and is applied; only an absent value is
// skipped.
VideoState UpdateVideoStateAction::handler(const VideoState& s, const UpdateVideoStateAction& a) {
    auto next = s;
    takeIfGiven(next.volume, a.volume);
    takeIfGiven(next.speed, a.speed);
    takeIfGiven(next.isPlaying, a.isPlaying);
    return next;
}

VideoState UpdateVideoPlayerInfoAction::handler(const VideoState& s, const UpdateVideoPlayerInfoAction& a) {
    auto next = s;
    takeIfGiven(next.playerId, a.playerId);
    return next;
}

// The two flags are independent here: turning one on does not turn the other off, so a switch
// between modes has to carry both.
VideoState UpdateHDRModeAction::handler(const VideoState& s, const UpdateHDRModeAction& a) {
    auto next = s;
    takeIfGiven(next.sdrMode, a.sdrMode);
    takeIfGiven(next.hdrMode, a.hdrMode);
    return next;
}

// Assigned directly instead of through takeIfGiven, which would keep the previous video's tracks
// when none are given.
VideoState UpdateAudioTrackDataAction::handler(const VideoState& s, const UpdateAudioTrackDataAction& a) {
    auto next = s;
    next.audioTrackData = a.audioTrackData;
    return next;
}

}  // namespace pelk
