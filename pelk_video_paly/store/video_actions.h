#pragma once

#include <optional>
#include <string>
#include <vector>

#include "pelk_video_paly/store/video_state.h"
#include "toolkit/store/reducer.h"

namespace pelk {

struct ToolbarShowAction {
    bool hoverOff = false;
    static VideoState handler(const VideoState& s, const ToolbarShowAction& a) {
        return s.copyWith({.hoverOff = a.hoverOff});
    }
};

struct UpdatePlayDataAction {
    std::optional<std::vector<VideoList>> data;
    int defaultIdx = 0;
    std::int64_t lastPlayTime = 0;
    std::optional<std::string> playCookies;
    std::optional<std::string> objKey;
    static VideoState handler(const VideoState& s, const UpdatePlayDataAction& a) {
        return s.copyWith({.data = a.data,
                           .defaultIdx = a.defaultIdx,
                           .lastPlayTime = a.lastPlayTime,
                           .playCookies = a.playCookies,
                           .objKey = a.objKey});
    }
};

struct UpdateFullScreenAction {
    bool isFullScreen = false;
    static VideoState handler(const VideoState& s, const UpdateFullScreenAction& a) {
        return s.copyWith({.isFullScreen = a.isFullScreen});
    }
};

struct UpdateSourceIndexAction {
    int defaultIdx = 0;
    static VideoState handler(const VideoState& s, const UpdateSourceIndexAction& a) {
        return s.copyWith({.defaultIdx = a.defaultIdx});
    }
};

// Every loading-status change also replaces the error: a carried code becomes the
// new error, no code clears the previous one.
struct UpdateVideoLoadingStatusAction {
    std::optional<int> code;
    std::optional<std::vector<VideoList>> data;
    std::optional<std::string> fileName;
    std::optional<bool> isTranscoding;
    std::optional<bool> isLoading;
    static VideoState handler(const VideoState& s, const UpdateVideoLoadingStatusAction& a) {
        auto next = s.copyWith({.data = a.data,
                                .isLoading = a.isLoading,
                                .isTranscoding = a.isTranscoding,
                                .fileName = a.fileName});
        next.error = a.code ? std::optional<VideoError>(VideoError{*a.code}) : std::nullopt;
        return next;
    }
};

struct UpdateFileInfoAction {
    std::optional<std::string> pdirFid;
    std::optional<std::string> fid;
    std::optional<std::string> fileName;
    std::optional<std::string> fileSource;
    static VideoState handler(const VideoState& s, const UpdateFileInfoAction& a) {
        return s.copyWith(
            {.fileName = a.fileName, .fid = a.fid, .pdirFid = a.pdirFid, .fileSource = a.fileSource});
    }
};

struct UpdateVideoStateAction {
    std::optional<double> speed;
    std::optional<double> volume;
    std::optional<bool> isPlaying;
    static VideoState handler(const VideoState& s, const UpdateVideoStateAction& a) {
        return s.copyWith({.volume = a.volume, .speed = a.speed, .isPlaying = a.isPlaying});
    }
};

struct UpdateVideoPlayerInfoAction {
    std::optional<std::string> playerId;
    static VideoState handler(const VideoState& s, const UpdateVideoPlayerInfoAction& a) {
        return s.copyWith({.playerId = a.playerId});
    }
};

struct UpdateHDRModeAction {
    std::optional<bool> hdrMode;
    std::optional<bool> sdrMode;
    static VideoState handler(const VideoState& s, const UpdateHDRModeAction& a) {
        return s.copyWith({.sdrMode = a.sdrMode, .hdrMode = a.hdrMode});
    }
};

// Sets the tracks even to none: a video without tracks must not keep the last ones.
struct UpdateAudioTrackDataAction {
    std::optional<AudioTrackData> audioTrackData;
    static VideoState handler(const VideoState& s, const UpdateAudioTrackDataAction& a) {
        auto next = s;
        next.audioTrackData = a.audioTrackData;
        return next;
    }
};

VideoState videoReducer(const VideoState& state, const toolkit::ActionRef& action);

}  // namespace pelk
