#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pelk_video_paly/media_source.h"
#include "pelk_video_paly/store/effects/video_from_type.h"
#include "toolkit/json/json.h"

namespace pelk {

class VideoManager;

// Where a seek came from.
enum class SeekFrom { sliderbar, docPanel, docPanelSection, courcePanel, note };

// A reload of the series data begins or ends.
enum class VideoEventStatus { begin, end };

// What the screens and services hear from the video manager. Every callback does
// nothing by default, so an implementer overrides only what it needs.
class VideoManagerEventObserver {
public:
    virtual ~VideoManagerEventObserver() = default;

    // The receiver reads the new player through `manager.vellPlayer()`.
    virtual void onPlayerCreate(VideoManager& /*manager*/) {}
    virtual void onPrepread() {}
    virtual void onWillPlayVideo(const MediaSource& /*source*/, VideoFromType /*from*/) {}
    virtual void onDidUpdateFileInfo(VideoManager& /*manager*/) {}
    // Milliseconds.
    virtual void onDidUpdateProgress(std::int64_t /*position*/, std::int64_t /*duration*/) {}
    virtual void onWillSeekPos(int /*seconds*/, std::optional<SeekFrom> /*from*/) {}
    virtual void onPlayStateChange(bool /*playing*/) {}
    // The next video's record as the series or folder list holds it; none at the end.
    virtual void onNextPlayVideoChange(const std::optional<toolkit::Json>& /*next*/) {}
    virtual void onRefreshSeriesData(VideoEventStatus /*status*/) {}
    virtual void onComplete() {}
    virtual void onDidRenderSubtitle(const std::string& /*text*/) {}
    virtual void onHDRStatusChange(bool /*switchRequestHDR*/, bool /*contentSupportHDR*/,
                                   bool /*deviceSupportHDR*/, bool /*readyForHDR*/, bool /*playingInHDR*/) {}
};

}  // namespace pelk
