/*
 * Turns shortcut key events from the bus into playback actions. Once initialize has subscribed,
 * each event is unwrapped, filtered by type and window state, and passed to the playback
 * interface, with a toast or a statistic alongside. Held arrow keys share state between calls: the
 * time of the last seek step, kept per direction, tells a tap from a long press and spaces out the
 * repeats.
 */
#include "pelk_video_paly/store/effects/key_controller.h"

#include <algorithm>
#include <any>
#include <functional>

#include "pelk_video_paly/biz/common/toast.h"
#include "pelk_video_paly/bridge/bridge4app.h"
#include "pelk_video_paly/stat/event_bus.h"
#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/store/effects/kestel_cms.h"
#include "pelk_video_paly/store/effects/key_playback.h"
#include "pelk_video_paly/store/effects/remote_config.h"
#include "pelk_video_paly/utils/common_util.h"
#include "pelk_video_paly/utils/log_category.h"
#include "toolkit/core/singletons.h"
#include "toolkit/time/clock.h"

namespace pelk {
namespace {

void shortcutStat(const char* shortcutType, toolkit::Json extra = toolkit::Json::object()) {
    toolkit::Json data = {{"c", "function"}, {"d", "shortcut"}, {"shortcut_type", shortcutType}};
    // Extra fields are merged last and replace a base field of the same name.
    data.update(extra);
    bridge4app().event("shortcut", std::move(data));
}

// The screen only emits its own payload; anything else is dropped with a note.
const KeyBusEvent* keyBusEvent(const std::any& argument) {
    const auto* event = std::any_cast<KeyBusEvent>(&argument);
    if (!event) qCWarning(lcPlayback, "a shortcut key event without its payload");
    return event;
}

}  // namespace

KeyController& KeyController::instance() {
    return toolkit::Singleton<KeyController>::instance();
}

void KeyController::initialize() {
    // Wraps each handler so that it sees only a payload of the right type; the handlers need no
    // check of their own.
    const auto subscribe = [](const char* key, std::function<void(const KeyBusEvent&)> handler) {
        eventBus().on(key, [handler = std::move(handler)](const std::any& argument) {
            if (const auto* event = keyBusEvent(argument)) handler(*event);
        });
    };
    subscribe(key_ids::arrowUp, [this](const KeyBusEvent& e) { handleVolumeKey(e, true); });
    subscribe(key_ids::arrowDown, [this](const KeyBusEvent& e) { handleVolumeKey(e, false); });
    subscribe(key_ids::arrowLeft, [this](const KeyBusEvent& e) { handleSeekKey(e, false); });
    subscribe(key_ids::arrowRight, [this](const KeyBusEvent& e) { handleSeekKey(e, true); });
    subscribe(key_ids::space, [this](const KeyBusEvent& e) { handleSpace(e); });
    subscribe(key_ids::escape, [this](const KeyBusEvent& e) { handleEscape(e); });
    subscribe(key_ids::enter, [this](const KeyBusEvent& e) { handleEnter(e); });
    const toolkit::Json interval = remoteConfig().getValue("video_player_fask_seek_repeat_interval");
    // A missing or non-integer remote value leaves the interval at its initial value.
    if (interval.is_number_integer()) seekRepeatInterval = interval.get<int>();
}

void KeyController::handleEnter(const KeyBusEvent& event) {
    if (event.type != KeyEventType::keyDown) return;
    const auto style = store().state().window.style;
    // Full screen can be toggled only from these two window styles; in others the key does nothing
    // and sends no statistic.
    if (style != WindowStyle::normal && style != WindowStyle::panel) return;
    // Sent before the toggle, while the state still shows the mode being left: from full screen
    // the key reports "enter_page".
    shortcutStat(store().state().video.isFullScreen ? "enter_page" : "enter_fullscreen");
    keyPlayback().handleFullScreen();
}

void KeyController::handleEscape(const KeyBusEvent& event) {
    if (event.type != KeyEventType::keyDown) return;
    // Escape only ever leaves full screen; without this check it would also enter it.
    if (store().state().video.isFullScreen) keyPlayback().handleFullScreen();
}

void KeyController::handleSpace(const KeyBusEvent& event) {
    if (event.type != KeyEventType::keyDown) return;
    auto& playback = keyPlayback();
    playback.smartPlay();
    shortcutStat(playback.isPlaying() ? "pause" : "play");
}

void KeyController::handleSeekKey(const KeyBusEvent& event, bool forward) {
    // While paused the whole press is ignored, its release included.
    if (!store().state().video.isPlaying) return;
    // Each direction has its own mark. A negative value means that the current press has not
    // stepped yet.
    std::int64_t& lastStep = forward ? lastRightSeekTime : lastLeftSeekTime;
    if (event.type == KeyEventType::keyUp) {
        // A tap seeks on release; a press that already stepped while held does not.
        if (lastStep < 0) seekStep(forward, false);
        lastStep = -1;
        return;
    }
    // The first key-down does nothing, because only the release or a repeat shows whether it is a
    // tap or a hold.
    if (!event.repeat) return;
    const std::int64_t now = toolkit::Clock::nowMs();
    // With the mark at -1 the first repeat steps at once. After that, with an interval of 300 and
    // a step at 1000, a repeat at 1200 is skipped and one at 1301 steps.
    if (now - lastStep > seekRepeatInterval) {
        lastStep = now;
        seekStep(forward, true);
    }
}

void KeyController::seekStep(bool forward, bool fastSeek) {
    auto& playback = keyPlayback();
    // Stepping back near the start stops at zero: from second 3, 3 - 5 = -2 becomes 0.
    const std::int64_t target = std::max<std::int64_t>(0, playback.positionSeconds() + (forward ? 5 : -5));
    playback.seekTo(static_cast<int>(target));
    const std::string time = CommonUtil::formatDuration(target);
    if (forward) {
        Toast::toast("5秒快进 " + time, ToastType::speed);
    } else {
        Toast::toast("5秒快退 " + time, ToastType::back);
    }
    shortcutStat(forward ? "forward" : "back", {{"fast_seek", fastSeek ? "1" : "0"}});
}

void KeyController::handleVolumeKey(const KeyBusEvent& event, bool up) {
    if (event.type != KeyEventType::keyDown) return;
    auto& playback = keyPlayback();
    if (!playback.hasPlayer()) return;
    const double current = store().state().video.volume;
    // The ceiling follows the same switch that setVolume in the engine adapter uses for its louder
    // range.
    const double maximum = KestelCMS::enableAudioMaxVolume() ? 200 : 100;
    // Steps of 5 held within the range: with a ceiling of 100, 98 goes up to 100, and 3 goes down
    // to 0.
    const double volume = up ? std::min(current + 5, maximum) : std::max(current - 5, 0.0);
    playback.handleVolume(volume);
    // Reaching zero by the down key shows the mute text instead of "0%".
    const bool muted = !up && volume == 0;
    Toast::toast(muted ? std::string("静音") : std::to_string(static_cast<std::int64_t>(volume)) + "%",
                 ToastType::volume);
    shortcutStat("volume");
}

bool KeyController::interceptHanlde(const std::string& keyId) const {
    return std::find(interceptKeys.begin(), interceptKeys.end(), keyId) != interceptKeys.end();
}

}  // namespace pelk
