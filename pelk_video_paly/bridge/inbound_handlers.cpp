#include "pelk_video_paly/bridge/inbound_handlers.h"

#include "pelk_video_paly/bridge/audio_requests.h"
#include "pelk_video_paly/bridge/request_data.h"
#include "pelk_video_paly/bridge/video_requests.h"
#include "pelk_video_paly/electron_channel.h"
#include "pelk_video_paly/utils/window_service.h"

namespace pelk {
namespace {

toolkit::Task<Json> updateCookies(Json data) {
    electronChannel().updateCookies(requestText(data, "str"));
    co_return Json();
}

// Answered at once: the update fetches the new information itself.
toolkit::Task<Json> updateUserInfo(Json) {
    toolkit::detach(ElectronChannel::updateUserInfo());
    co_return Json();
}

// The shell closes the window: answered once the window has been asked to close.
toolkit::Task<Json> close(Json) {
    co_await windowService().manualClose();
    co_return Json();
}

}  // namespace

std::map<std::string, InboundHandler> inboundHandlers() {
    return {
        // The video window's requests.
        {"window.videoChanged", videoChanged},
        {"download.onSelectPath", downloadOnSelectPath},

        // The audio window's requests.
        {"window.audioChanged", audioChanged},
        {"window.audioPlay", audioPlay},
        {"window.audioPause", audioPause},
        {"window.audioSeekTo", audioSeekTo},
        {"window.audioSetSpeed", audioSetSpeed},
        {"window.audioSetVolume", audioSetVolume},

        {"window.close", close},
        {"flutter.updateCookies", updateCookies},
        {"flutter.updateUserInfo", updateUserInfo},
    };
}

}  // namespace pelk
