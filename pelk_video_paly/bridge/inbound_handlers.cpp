#include "pelk_video_paly/bridge/inbound_handlers.h"

#include "pelk_video_paly/bridge/audio_requests.h"
#include "pelk_video_paly/electron_channel.h"
#include "pelk_video_paly/utils/window_service.h"
#include "toolkit/core/errors.h"

namespace pelk {
namespace {

toolkit::Task<Json> updateCookies(Json data) {
    const auto text = data.find("str");
    if (text == data.end() || !text->is_string()) throw toolkit::TypeError("updateCookies needs a text str");
    electronChannel().updateCookies(text->get<std::string>());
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
