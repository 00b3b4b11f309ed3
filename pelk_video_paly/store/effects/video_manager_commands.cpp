/*
 * Carries out the playback commands: play, pause, seek, speed, volume, mute, full screen and frame
 * capture. Play, pause and smart play drive the player first, then report progress, update the
 * store and tell the observers. Pause and smart play read the playing state back from the manager
 * instead of assuming it. A seek runs the other way round: the report and the observers come
 * before the player moves.
 */
#include <cmath>

#include "pelk_video_paly/bridge/bridge4app.h"
#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/store/effects/playback_toast.h"
#include "pelk_video_paly/store/effects/video_manager.h"
#include "pelk_video_paly/store/video_actions.h"
#include "pelk_video_paly/store/window_thunks.h"
#include "pelk_video_paly/utils/idle.h"
#include "vell_video_plugin/core/zenta_player_controller.h"

namespace pelk {
namespace {

// One decimal, halves away from zero: 1.25 plays at 1.3.
double oneDecimal(double speed) {
    return std::round(speed * 10) / 10;
}

// At least one fractional digit: 2 shows as "2.0".
std::string speedText(double speed) {
    QString text = QString::number(speed);
    if (!text.contains('.')) text += ".0";
    return text.toStdString();
}

toolkit::Json optionalValue(const auto& value) {
    return value ? toolkit::Json(*value) : toolkit::Json();
}

}  // namespace

void VideoManager::play() {
    if (const auto player = vellPlayer()) player->play();
    reportPlayProgress();
    // The store and the observers get a plain true here, whatever the player answers; pause() and
    // smartPlay() ask isPlaying() instead.
    store().dispatch(UpdateVideoStateAction{.isPlaying = true});
    notifyObserver([](VideoManagerEventObserver& o) { o.onPlayStateChange(true); });
}

void VideoManager::pause() {
    if (const auto player = vellPlayer()) player->pause();
    reportPlayProgress();
    store().dispatch(UpdateVideoStateAction{.isPlaying = isPlaying()});
    notifyObserver([this](VideoManagerEventObserver& o) { o.onPlayStateChange(isPlaying()); });
}

void VideoManager::smartPlay() {
    if (!isPrepared()) return;
    kestelController().smartPlay();
    reportPlayProgress();
    store().dispatch(UpdateVideoStateAction{.isPlaying = isPlaying()});
    notifyObserver([this](VideoManagerEventObserver& o) { o.onPlayStateChange(isPlaying()); });
}

// A seek while nothing plays also starts playback, and play() then reports progress a second time,
// from the player's own position.
void VideoManager::seekTo(int seconds, std::optional<SeekFrom> from) {
    // The server keeps where the user jumped to.
    reportPlayProgress(seconds);
    notifyObserver([&](VideoManagerEventObserver& o) { o.onWillSeekPos(seconds, from); });
    kestelController().seekTo(seconds);
    if (!isPlaying()) play();
}

void VideoManager::handleSpeed(std::optional<double> speed, std::optional<std::string> speedType) {
    // Sent before the store changes, so "speed" still holds the old value next to the requested
    // "speed_new".
    bridge4app().click("speedplay", {{"c", "function"},
                                     {"d", "speedplay"},
                                     {"speed", videoState().speed},
                                     {"speed_new", optionalValue(speed)},
                                     {"speed_type", optionalValue(speedType)}});
    // Without a speed the click is recorded and nothing else happens.
    if (!speed) return;
    const double limited = oneDecimal(*speed);
    kestelController().setSpeed(limited);
    store().dispatch(UpdateVideoStateAction{.speed = limited});
    playbackToast().toast(speedText(limited) + "X倍速播放中", PlaybackToastKind::speed);
}

toolkit::Task<void> VideoManager::handleVolume(double volume) {
    const auto setting = co_await settingManager->setting();
    // The setting is changed in memory first and the save runs detached, so the player does not
    // wait for storage.
    setting->volume = volume;
    toolkit::detach(settingManager->save());
    kestelController().setVolume(volume);
    store().dispatch(UpdateVideoStateAction{.volume = volume});
    bridge4app().click("adjust_volume", {{"c", "function"}, {"d", "volume"}});
}

// Toggles on the volume shown: a call with 0.6 remembers 0.6 and applies 0.0, the next call with
// 0.0 brings 0.6 back. With nothing remembered the volume stays 0.0.
void VideoManager::handleMute(double shownVolume) {
    if (shownVolume > 0) {
        m_volumeBeforeMute = shownVolume;
        toolkit::detach(handleVolume(0.0));
    } else {
        toolkit::detach(handleVolume(m_volumeBeforeMute.value_or(0.0)));
    }
}

// The task ends without waiting for the full-screen change, which runs detached.
toolkit::Task<void> VideoManager::handleFullScreen(bool keepMode) {
    toolkit::detach(store().dispatch(changeFullScreen(keepMode)));
    bridge4app().click("use_fullscreen", {{"c", "function"}, {"d", "fullscreen"}});
    useIdle().onEvent();
    co_return;
}

toolkit::Task<bool> VideoManager::getCurrentVideoFrame(std::string filePath) {
    co_return co_await kestelController().getCurrentVideoFrame(std::move(filePath));
}

}  // namespace pelk
