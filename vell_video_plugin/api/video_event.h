#pragma once

#include <optional>
#include <string>
#include <vector>

#include "toolkit/json/json.h"
#include "vell_video_plugin/core/duration.h"
#include "vell_video_plugin/core/media_geometry.h"

namespace vell {

// One buffered stretch of the media.
struct DurationRange {
    Duration start{0};
    Duration end{0};
    bool operator==(const DurationRange&) const = default;
    std::string toString() const;
};

enum class VideoEventType {
    initialized = 0,
    completed,
    bufferingUpdate,
    bufferingStart,
    bufferingEnd,
    unknown,
    firstFrame,
    bufferPercent,
    onStart,
    onPause,
    onError,
    onStat,
    onDestroy,
    subtitlesAdded,
    subtitlesInit,
    subtitlesStart,
    subtitlesPause,
    subtitlesStop,
    subtitlesRender,
    onAudioNoDriver,
    onKestelLog,
    onHDRStatus,
    onMediaInfoT3,
    onSubtitleLanguageDetected,
};

// One decoded engine notification. Equality ignores the payload map.
struct VideoEvent {
    VideoEventType eventType = VideoEventType::unknown;
    std::optional<Duration> duration;
    std::optional<Size> size;
    std::optional<std::vector<DurationRange>> buffered;
    std::optional<toolkit::Json> map;

    bool operator==(const VideoEvent& other) const {
        return eventType == other.eventType && duration == other.duration && size == other.size &&
               buffered == other.buffered;
    }
};

// The player channel's map as a VideoEvent. A map that does not hold what its kind
// needs (or that is no map at all) throws toolkit::FormatError.
VideoEvent decodeVideoEvent(const toolkit::Json& event);

// The extension channel carries only statistics and the destroy notice.
VideoEvent decodeExtendEvent(const toolkit::Json& event);

}  // namespace vell
