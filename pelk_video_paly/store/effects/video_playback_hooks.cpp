/*
 * Forwards the shell's playback calls to two long-lived objects: the video manager takes
 * launching, player creation, progress and statistics, and the kestel controller takes pausing,
 * destruction and access to the current player. The hooks keep no state of their own, so each call
 * sees whichever player exists at that moment. installVideoPlayback puts them in place.
 */
#include "pelk_video_paly/store/effects/video_playback_hooks.h"

#include "pelk_video_paly/store/effects/app_kestel_environment.h"
#include "pelk_video_paly/store/effects/cms_remote_config.h"
#include "pelk_video_paly/store/effects/kestel_controller.h"
#include "pelk_video_paly/store/effects/video_manager.h"
#include "pelk_video_paly/store/effects/video_manager_behaviour.h"
#include "vell_video_plugin/core/video_player_controller.h"
#include "vell_video_plugin/core/zenta_player_controller.h"

namespace pelk {

void VideoPlaybackHooks::launch(const toolkit::Json& launchArgs) {
    videoManager().launch(launchArgs);
}

toolkit::Task<void> VideoPlaybackHooks::createPlayer() {
    co_await videoManager().createPlayer();
}

namespace {

// The engine player of the current video or audio, when one exists.
vell::VideoPlayerController* currentEnginePlayer() {
    // Either level can be missing: no player yet, or a player without an engine controller. Both
    // give null, which turns the full-screen calls into no-ops.
    const auto& player = kestelController().playerController;
    return player ? player->controller() : nullptr;
}

}  // namespace

void VideoPlaybackHooks::enterPlayerFullScreen(bool keepMode) {
    if (auto* player = currentEnginePlayer()) player->enterFullScreen(keepMode);
}

void VideoPlaybackHooks::exitPlayerFullScreen() {
    if (auto* player = currentEnginePlayer()) player->exitFullScreen();
}

bool VideoPlaybackHooks::isPlayerPrepared() {
    // The pointer may still be set after destruction, so isDestroyed is asked before isPrepared.
    const auto& player = kestelController().playerController;
    return player && !player->isDestroyed() && player->isPrepared();
}

void VideoPlaybackHooks::reportPlayProgress() {
    videoManager().reportPlayProgress();
}

void VideoPlaybackHooks::pausePlayer() {
    kestelController().pause();
}

toolkit::Task<void> VideoPlaybackHooks::destroyPlayer() {
    co_await kestelController().destroy();
}

toolkit::Json VideoPlaybackHooks::statBizArgs() {
    return videoManager().statBizArgs();
}

void installVideoPlayback() {
    // Each setter receives a fresh object, so a second call would replace the first set.
    setPlaybackHooks(std::make_shared<VideoPlaybackHooks>());
    setRemoteConfig(std::make_shared<CmsRemoteConfig>());
    setKestelEnvironment(std::make_shared<AppKestelEnvironment>());
    setVideoManagerReactions(std::make_shared<VideoManagerBehaviour>());
}

}  // namespace pelk
