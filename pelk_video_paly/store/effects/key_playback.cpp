/*
 * Routes what the keyboard shortcuts ask of playback to an installed implementation or, without
 * one, to a built-in one. The built-in one sends seeks and position reads to the engine adapter
 * and the rest to the video manager. Both sit in one process-wide slot, and keyPlayback() chooses
 * on each call, so a replacement takes effect from the next call.
 */
#include "pelk_video_paly/store/effects/key_playback.h"

#include <chrono>

#include "pelk_video_paly/store/effects/kestel_controller.h"
#include "pelk_video_paly/store/effects/video_manager.h"
#include "toolkit/core/singletons.h"

namespace pelk {
namespace {

class VideoManagerKeyPlayback : public KeyPlayback {
public:
    bool hasPlayer() const override { return videoManager().controller() != nullptr; }
    std::int64_t positionSeconds() const override {
        return std::chrono::duration_cast<std::chrono::seconds>(kestelController().getPosition()).count();
    }
    void seekTo(int seconds) override { kestelController().seekTo(seconds); }
    void smartPlay() override { videoManager().smartPlay(); }
    bool isPlaying() const override { return videoManager().isPlaying(); }
    void handleVolume(double volume) override { toolkit::detach(videoManager().handleVolume(volume)); }
    void handleFullScreen() override { toolkit::detach(videoManager().handleFullScreen()); }
};

struct KeyPlaybackSlot {
    std::shared_ptr<KeyPlayback> installed;
    VideoManagerKeyPlayback own;
};

KeyPlaybackSlot& keyPlaybackSlot() {
    return toolkit::Singleton<KeyPlaybackSlot>::instance();
}

}  // namespace

KeyPlayback& keyPlayback() {
    auto& slot = keyPlaybackSlot();
    return slot.installed ? *slot.installed : static_cast<KeyPlayback&>(slot.own);
}

void setKeyPlayback(std::shared_ptr<KeyPlayback> playback) {
    // The slot gives up its share of the former object here, so a reference from keyPlayback()
    // must not be kept across this call.
    keyPlaybackSlot().installed = std::move(playback);
}

}  // namespace pelk
