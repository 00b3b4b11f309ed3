#include "pelk_video_paly/store/effects/video_playback_hooks.h"

#include "pelk_video_paly/store/effects/app_kestel_environment.h"
#include "pelk_video_paly/store/effects/cms_remote_config.h"
#include "pelk_video_paly/store/effects/video_manager.h"

namespace pelk {

void VideoPlaybackHooks::launch(const toolkit::Json& launchArgs) {
    videoManager().launch(launchArgs);
}

toolkit::Task<void> VideoPlaybackHooks::createPlayer() {
    co_await videoManager().createPlayer();
}

void installVideoPlayback() {
    setPlaybackHooks(std::make_shared<VideoPlaybackHooks>());
    setRemoteConfig(std::make_shared<CmsRemoteConfig>());
    setKestelEnvironment(std::make_shared<AppKestelEnvironment>());
}

}  // namespace pelk
