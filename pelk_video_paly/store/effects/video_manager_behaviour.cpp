/*
 * Passes reactions on to the manager it is given, or to the keyboard manager for the keys, and
 * keeps no state in doing so.
 */
#include "pelk_video_paly/store/effects/video_manager_behaviour.h"

#include "pelk_video_paly/store/effects/key_controller.h"
#include "pelk_video_paly/store/effects/video_manager.h"

namespace pelk {

void VideoManagerBehaviour::bindVideoEvent(VideoManager& manager) {
    manager.bindVideoEvent();
}

void VideoManagerBehaviour::onPlayerPreread(VideoManager& manager, KestelController& /*controller*/) {
    manager.handlePlayerPreread();
}

toolkit::Task<void> VideoManagerBehaviour::reportPlayProgress(VideoManager& manager) {
    manager.reportPlayProgress();
    co_return;
}

void VideoManagerBehaviour::initKeyController(VideoManager&) {
    keyboardManager().initialize();
}

void VideoManagerBehaviour::initSeriesDataIfNeed(VideoManager& manager, const std::string& fid) {
    // Detached, so the caller does not wait for the series. loadSeriesDataIfNeed takes fid by
    // value, which gives the coroutine its own copy once this reference has expired.
    toolkit::detach(manager.loadSeriesDataIfNeed(fid));
}

void VideoManagerBehaviour::handleRemoveSubtitle(VideoManager& manager) {
    manager.removeSubtitle();
}

}  // namespace pelk
