#pragma once

#include <memory>
#include <string>

namespace pelk {

// The kinds of toast playback control shows.
enum class PlaybackToastKind { speed, text };

// Where playback control shows its transient toasts over the window. Until the
// window's toast is plugged in nothing is shown.
class PlaybackToast {
public:
    virtual ~PlaybackToast() = default;
    virtual void toast(const std::string& /*text*/, PlaybackToastKind /*kind*/) {}
};

PlaybackToast& playbackToast();
// nullptr goes back to showing nothing.
void setPlaybackToast(std::shared_ptr<PlaybackToast> toast);

}  // namespace pelk
