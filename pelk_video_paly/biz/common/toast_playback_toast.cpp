/*
 * Lets playback control show toasts without knowing the toast service: an adapter is registered as
 * its `PlaybackToast`. `installToastForPlayback` must run before such toasts can arrive here.
 */
#include "pelk_video_paly/biz/common/toast_playback_toast.h"

#include <memory>

#include "pelk_video_paly/biz/common/toast.h"
#include "pelk_video_paly/store/effects/playback_toast.h"

namespace pelk {
namespace {

class ToastForPlayback : public PlaybackToast {
public:
    void toast(const std::string& text, PlaybackToastKind kind) override {
        Toast::toast(text, kind == PlaybackToastKind::speed ? ToastType::speed : ToastType::text);
    }
};

}  // namespace

void installToastForPlayback() {
    setPlaybackToast(std::make_shared<ToastForPlayback>());
}

}  // namespace pelk
