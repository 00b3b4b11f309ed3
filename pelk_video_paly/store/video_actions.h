#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pelk_video_paly/store/video_state.h"

namespace pelk {

// An absent optional value keeps the slice's field; a plain value always replaces it.

struct ToolbarShowAction {
    bool hoverOff = false;
    static VideoState handler(const VideoState& s, const ToolbarShowAction& a);
};

struct UpdatePlayDataAction {
    std::optional<std::vector<VideoList>> data;
    int defaultIdx = 0;
    std::int64_t lastPlayTime = 0;
    std::optional<std::string> playCookies;
    std::optional<std::string> objKey;
    static VideoState handler(const VideoState& s, const UpdatePlayDataAction& a);
};

struct UpdateFullScreenAction {
    bool isFullScreen = false;
    static VideoState handler(const VideoState& s, const UpdateFullScreenAction& a);
};

struct UpdateSourceIndexAction {
    int defaultIdx = 0;
    static VideoState handler(const VideoState& s, const UpdateSourceIndexAction& a);
};

// Every loading-status change also replaces the error: a carried code becomes the
// new error, no code clears the previous one.
struct UpdateVideoLoadingStatusAction {
    std::optional<int> code;
    std::optional<std::vector<VideoList>> data;
    std::optional<std::string> fileName;
    std::optional<bool> isTranscoding;
    std::optional<bool> isLoading;
    static VideoState handler(const VideoState& s, const UpdateVideoLoadingStatusAction& a);
};

struct UpdateFileInfoAction {
    std::optional<std::string> pdirFid;
    std::optional<std::string> fid;
    std::optional<std::string> fileName;
    std::optional<std::string> fileSource;
    static VideoState handler(const VideoState& s, const UpdateFileInfoAction& a);
};

struct UpdateVideoStateAction {
    std::optional<double> speed;
    std::optional<double> volume;
    std::optional<bool> isPlaying;
    static VideoState handler(const VideoState& s, const UpdateVideoStateAction& a);
};

struct UpdateVideoPlayerInfoAction {
    std::optional<std::string> playerId;
    static VideoState handler(const VideoState& s, const UpdateVideoPlayerInfoAction& a);
};

struct UpdateHDRModeAction {
    std::optional<bool> hdrMode;
    std::optional<bool> sdrMode;
    static VideoState handler(const VideoState& s, const UpdateHDRModeAction& a);
};

// Sets the tracks even to none: a video without tracks must not keep the last ones.
struct UpdateAudioTrackDataAction {
    std::optional<AudioTrackData> audioTrackData;
    static VideoState handler(const VideoState& s, const UpdateAudioTrackDataAction& a);
};

}  // namespace pelk
