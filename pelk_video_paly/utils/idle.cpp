/*
 * Tracks user input and hides the video controls after a quiet spell. onEvent shows them and
 * starts the timer, and onHideTimer either waits out the rest or hides them through setHoverOff,
 * which also updates the store.
 */
#include "pelk_video_paly/utils/idle.h"

#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/store/video_actions.h"
#include "pelk_video_paly/utils/common_util.h"
#include "toolkit/core/singletons.h"

namespace pelk {

Idle& Idle::instance() {
    return toolkit::Singleton<Idle>::instance();
}

void Idle::onEvent() {
    // Recorded outside the throttle: with inputs at 0 and 100 ms the second is dropped, yet the
    // timer firing at 3000 sees 2900 ms of quiet and waits 100 more.
    m_lastInputMs = toolkit::Clock::nowMs();
    CommonUtil::throttle(
        [this] {
            setHoverOff(false);
            restartHideTimer();
        },
        kThrottleMs, "Idle");
}

void Idle::setHoverOff(bool value) {
    // While playback is stopped a request to hide turns into show; the store gets an action only
    // when its value differs.
    const bool next = value && store().state().video.isPlaying;
    hoverOff = next;
    if (next != store().state().video.hoverOff) store().dispatch(ToolbarShowAction{.hoverOff = next});
}

void Idle::holdOn() {
    setHoverOff(false);
    m_hideTimer.cancel();
}

void Idle::restartHideTimer() {
    m_hideTimer = toolkit::Timer::singleShot(kHideAfterMs, [this] { onHideTimer(); });
}

void Idle::onHideTimer() {
    // Input the throttle dropped still counts: the controls stay until three seconds
    // after the very last one.
    const std::int64_t quietFor = toolkit::Clock::nowMs() - m_lastInputMs;
    if (quietFor < kHideAfterMs) {
        m_hideTimer = toolkit::Timer::singleShot(kHideAfterMs - quietFor, [this] { onHideTimer(); });
        return;
    }
    setHoverOff(true);
}

}  // namespace pelk
