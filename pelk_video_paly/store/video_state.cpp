#include "pelk_video_paly/store/video_state.h"

#include <QString>

#include "pelk_video_paly/store/copy_with.h"

namespace pelk {

VideoState VideoState::copyWith(const Changes& c) const {
    VideoState s = *this;
    takeIfGiven(s.playerId, c.playerId);
    takeIfGiven(s.hoverOff, c.hoverOff);
    takeIfGiven(s.data, c.data);
    takeIfGiven(s.audioTrackData, c.audioTrackData);
    takeIfGiven(s.isLoading, c.isLoading);
    takeIfGiven(s.isTranscoding, c.isTranscoding);
    takeIfGiven(s.defaultIdx, c.defaultIdx);
    takeIfGiven(s.volume, c.volume);
    takeIfGiven(s.speed, c.speed);
    takeIfGiven(s.isFullScreen, c.isFullScreen);
    takeIfGiven(s.isPlaying, c.isPlaying);
    takeIfGiven(s.fileName, c.fileName);
    takeIfGiven(s.sdrMode, c.sdrMode);
    takeIfGiven(s.fid, c.fid);
    takeIfGiven(s.pdirFid, c.pdirFid);
    takeIfGiven(s.lastPlayTime, c.lastPlayTime);
    takeIfGiven(s.fileSource, c.fileSource);
    takeIfGiven(s.hdrMode, c.hdrMode);
    takeIfGiven(s.playCookies, c.playCookies);
    takeIfGiven(s.objKey, c.objKey);
    return s;
}

bool VideoState::canReportPlayProgress() const {
    const auto source = QString::fromStdString(fileSource).toUpper();
    return !fid.empty() && source != "BACKUP" && source != "LOCAL";
}

std::string VideoState::fileTitle() const {
    if (fileName.empty()) return "未知文件";
    const auto dot = fileName.rfind('.');
    return dot == std::string::npos ? fileName : fileName.substr(0, dot);
}

}  // namespace pelk
