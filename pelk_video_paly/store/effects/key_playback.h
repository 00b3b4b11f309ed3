#pragma once

#include <cstdint>
#include <memory>

namespace pelk {

// What the keyboard shortcuts ask of playback. The window's own implementation goes
// through the video manager and the engine adapter; tests install a recording one.
class KeyPlayback {
public:
    virtual ~KeyPlayback() = default;

    // The video manager has a player.
    virtual bool hasPlayer() const = 0;
    // The engine position in whole seconds, cut toward zero; 0 without a player.
    virtual std::int64_t positionSeconds() const = 0;
    // Not waited for: the player limits the target to the media's length.
    virtual void seekTo(int seconds) = 0;
    // Play/pause toggle; nothing before the source is prepared.
    virtual void smartPlay() = 0;
    virtual bool isPlaying() const = 0;
    // Stores, applies and reports the volume, without waiting.
    virtual void handleVolume(double volume) = 0;
    // Toggles full screen, without waiting.
    virtual void handleFullScreen() = 0;
};

KeyPlayback& keyPlayback();
// nullptr goes back to the video manager's.
void setKeyPlayback(std::shared_ptr<KeyPlayback> playback);

}  // namespace pelk
