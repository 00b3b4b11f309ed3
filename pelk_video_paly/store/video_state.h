#pragma once

#include <optional>
#include <string>
#include <vector>

#include "pelk_video_paly/model/audio_track_data.h"
#include "pelk_video_paly/model/video_list.h"
#include "pelk_video_paly/store/video_error.h"

namespace pelk {

// The store's view of the current video: file, clarities, loading and error status,
// and what the controls show of playback.
struct VideoState {
    std::string playerId;
    bool hoverOff = false;
    std::optional<std::vector<VideoList>> data;
    std::optional<AudioTrackData> audioTrackData;
    bool isLoading = false;
    bool isTranscoding = false;
    std::optional<VideoError> error;
    int defaultIdx = 0;
    double volume = 40.0;
    double speed = 1.0;
    bool isFullScreen = false;
    bool isPlaying = true;
    std::string fileName;
    bool sdrMode = false;
    std::string fid;
    std::string pdirFid;
    std::int64_t lastPlayTime = 0;
    std::string fileSource;
    bool hdrMode = false;
    std::string playCookies;
    std::optional<std::string> objKey;

    static VideoState initialState() { return {}; }

    // Progress goes to the cloud only for a cloud file that is neither a backup nor local.
    bool canReportPlayProgress() const;
    // The file name without its last extension, or "未知文件".
    std::string fileTitle() const;

    bool operator==(const VideoState&) const = default;
};

}  // namespace pelk
