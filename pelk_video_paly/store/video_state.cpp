/*
 * Derives two values from the video slice: whether progress is reported, and the title.
 */
#include "pelk_video_paly/store/video_state.h"

#include <QString>

namespace pelk {

// Upper-casing makes the source check case-insensitive, so "local" is excluded as well.
bool VideoState::canReportPlayProgress() const {
    const auto source = QString::fromStdString(fileSource).toUpper();
    return !fid.empty() && source != "BACKUP" && source != "LOCAL";
}

// Only the last dot counts: "show.s01.mkv" becomes "show.s01".
std::string VideoState::fileTitle() const {
    if (fileName.empty()) return "未知文件";
    const auto dot = fileName.rfind('.');
    return dot == std::string::npos ? fileName : fileName.substr(0, dot);
}

}  // namespace pelk
