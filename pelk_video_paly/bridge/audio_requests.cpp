/*
 * Carries out the shell's audio requests by passing each to the event bus, the audio manager or
 * the kestel controller. Values are read from the request before the player is touched, and every
 * handler answers with a null Json, which tells the shell only that the call went through.
 */
#include "pelk_video_paly/bridge/audio_requests.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "pelk_video_paly/bridge/bridge4app.h"
#include "pelk_video_paly/bridge/request_data.h"
#include "pelk_video_paly/report/tosk_report.h"
#include "pelk_video_paly/stat/event_bus.h"
#include "pelk_video_paly/store/effects/audio_manager.h"
#include "pelk_video_paly/store/effects/kestel_controller.h"

namespace pelk {

using toolkit::Json;

toolkit::Task<Json> audioChanged(Json data) {
    toskReport().setInitTime(requestText(data, "t0"));
    bridge4app().baseParams(Json{{"video_entry_type", "originalWindow"}});
    eventBus().emit("audioChanged", data);
    co_return Json();
}

toolkit::Task<Json> audioPlay(Json) {
    kestelController().play();
    co_return Json();
}

toolkit::Task<Json> audioPause(Json) {
    audioManager().pause();
    co_return Json();
}

// The fraction is cut towards zero, so 12.9 seeks to 12. Clamping comes before the cast because
// converting a double outside int's range is undefined; 1e12 becomes 2147483647.
toolkit::Task<Json> audioSeekTo(Json data) {
    const double position = requestNumber(data, "position");
    // Whole seconds; a position past what an int holds is past any file's end anyway.
    const double whole =
        std::clamp(std::trunc(position), static_cast<double>(std::numeric_limits<int>::min()),
                   static_cast<double>(std::numeric_limits<int>::max()));
    audioManager().seekTo(static_cast<int>(whole), false);
    co_return Json();
}

toolkit::Task<Json> audioSetSpeed(Json data) {
    audioManager().handleSpeed(requestNumber(data, "speed"));
    co_return Json();
}

toolkit::Task<Json> audioSetVolume(Json data) {
    audioManager().handleVolume(requestNumber(data, "volume"));
    co_return Json();
}

}  // namespace pelk
