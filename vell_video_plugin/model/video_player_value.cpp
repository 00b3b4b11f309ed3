/*
 * Makes changed copies of a player's value record and renders a record as text.
 */
#include "vell_video_plugin/model/video_player_value.h"

namespace vell {

VideoPlayerValue VideoPlayerValue::copyWith(const Changes& c) const {
    VideoPlayerValue v = *this;
    if (c.buffered) v.buffered = *c.buffered;
    if (c.completed) v.completed = *c.completed;
    if (c.disposed) v.disposed = *c.disposed;
    // One level is unwrapped, so a set outer optional with nothing inside clears the duration.
    // Metadata and size have no such second level and can be replaced but not cleared.
    if (c.duration) v.duration = *c.duration;
    if (c.fullScreen) v.fullScreen = *c.fullScreen;
    if (c.isBuffering) v.isBuffering = *c.isBuffering;
    if (c.isFirstFrame) v.isFirstFrame = *c.isFirstFrame;
    if (c.isPlayed) v.isPlayed = *c.isPlayed;
    if (c.isPlaying) v.isPlaying = *c.isPlaying;
    if (c.metaData) v.metaData = *c.metaData;
    if (c.needFristFrameCallback) v.needFristFrameCallback = *c.needFristFrameCallback;
    if (c.percent) v.percent = *c.percent;
    if (c.position) v.position = *c.position;
    if (c.size) v.size = *c.size;
    if (c.speed) v.speed = *c.speed;
    if (c.videoSource) v.videoSource = *c.videoSource;
    if (c.volume) v.volume = *c.volume;
    v.isLooping = false;
    return v;
}

std::string VideoPlayerValue::toString() const {
    std::string ranges;
    for (const auto& r : buffered) ranges += (ranges.empty() ? "" : ", ") + r.toString();
    // Durations print as their raw count, in microseconds: 1.5 s gives "1500000us", and a missing
    // one "null".
    const auto us = [](std::optional<Duration> d) { return d ? std::to_string(d->count()) + "us" : "null"; };
    const auto sz = size ? std::to_string(size->width) + "x" + std::to_string(size->height) : "null";
    return "VideoPlayerValue(duration: " + us(duration) + ", size: " + sz + ", position: " + us(position) +
           ", buffered: [" + ranges + "], isPlaying: " + (isPlaying ? "true" : "false") +
           ", isLooping: " + (isLooping ? "true" : "false") +
           ", isBuffering: " + (isBuffering ? "true" : "false") + ", volume: " + std::to_string(volume) +
           ", errorDescription: " + errorDescription.value_or("null") + ")";
}

}  // namespace vell
