/*
 * Defines the state record that a player controller publishes and the store receives. A change is
 * described by a Changes object and applied by copyWith, which leaves the original untouched.
 * Readiness and failure have no flags of their own: they follow from whether the duration and the
 * error text are present.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "vell_video_plugin/api/video_event.h"
#include "vell_video_plugin/core/duration.h"
#include "vell_video_plugin/core/media_geometry.h"
#include "vell_video_plugin/model/video_source.h"

namespace vell {

struct VideoPlaySpeed {
    double speed = 1.0;
    bool operator==(const VideoPlaySpeed&) const = default;
};

// One player's state. Never changed in place: every change is a new record.
struct VideoPlayerValue {
    // Its presence is what makes the record count as initialized, so clearing it returns the
    // player to the unprepared state.
    std::optional<Duration> duration;
    std::optional<std::string> metaData;
    Duration position{0};
    std::vector<DurationRange> buffered;
    bool isPlaying = false;
    bool isPlayed = false;
    bool isLooping = false;
    bool isBuffering = false;
    bool isFirstFrame = false;
    bool needFristFrameCallback = false;
    double volume = 1.0;
    // Changes has no field for it, so an error is dropped only by starting from a fresh record.
    std::optional<std::string> errorDescription;
    std::optional<Size> size;
    bool fullScreen = false;
    int percent = 0;
    VideoPlaySpeed speed;
    bool disposed = false;
    std::optional<VideoSource> videoSource;
    bool completed = false;

    // Every other field keeps its default, so the record has an error and is not initialized.
    static VideoPlayerValue erroneous(std::string errorDescription) {
        VideoPlayerValue v;
        v.errorDescription = std::move(errorDescription);
        return v;
    }

    bool initialized() const { return duration.has_value(); }
    // Falls back to a square until the size is known; 1280 by 640 gives 2.
    double aspectRatio() const { return size ? size->width / size->height : 1.0; }
    bool hasError() const { return errorDescription.has_value(); }

    // The fields a copy may change; the rest (the error text above all) carry over,
    // and looping stays off whatever is asked.
    struct Changes {
        std::optional<std::vector<DurationRange>> buffered;
        std::optional<bool> completed;
        std::optional<bool> disposed;
        // Two levels: outer empty keeps the duration, outer set with inner empty clears it.
        std::optional<std::optional<Duration>> duration;
        std::optional<bool> fullScreen;
        std::optional<bool> isBuffering;
        std::optional<bool> isFirstFrame;
        std::optional<bool> isLooping;
        std::optional<bool> isPlayed;
        std::optional<bool> isPlaying;
        std::optional<std::string> metaData;
        std::optional<bool> needFristFrameCallback;
        std::optional<int> percent;
        std::optional<Duration> position;
        std::optional<Size> size;
        std::optional<VideoPlaySpeed> speed;
        std::optional<VideoSource> videoSource;
        std::optional<double> volume;
    };
    VideoPlayerValue copyWith(const Changes& c) const;

    std::string toString() const;
};

}  // namespace vell
