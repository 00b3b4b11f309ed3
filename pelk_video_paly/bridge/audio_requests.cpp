#include "pelk_video_paly/bridge/audio_requests.h"

#include <QString>
#include <cmath>

#include "pelk_video_paly/bridge/bridge4app.h"
#include "pelk_video_paly/report/tosk_report.h"
#include "pelk_video_paly/stat/event_bus.h"
#include "pelk_video_paly/store/effects/audio_manager.h"
#include "pelk_video_paly/store/effects/kestel_controller.h"
#include "toolkit/core/errors.h"

namespace pelk {
namespace {

using toolkit::Json;

std::string audioRequestText(const Json& data, const char* key) {
    const auto it = data.is_object() ? data.find(key) : data.end();
    if (!data.is_object() || it == data.end() || !it->is_string())
        throw toolkit::TypeError(std::string("the request needs a text ") + key);
    return it->get<std::string>();
}

double audioRequestNumber(const Json& data, const char* key) {
    const std::string text = audioRequestText(data, key);
    bool ok = false;
    const double value = QString::fromStdString(text).toDouble(&ok);
    if (!ok) throw toolkit::FormatError(std::string(key) + " is not a number");
    return value;
}

}  // namespace

toolkit::Task<Json> audioChanged(Json data) {
    toskReport().setInitTime(audioRequestText(data, "t0"));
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

toolkit::Task<Json> audioSeekTo(Json data) {
    const double position = audioRequestNumber(data, "position");
    audioManager().seekTo(static_cast<int>(std::trunc(position)), false);
    co_return Json();
}

toolkit::Task<Json> audioSetSpeed(Json data) {
    audioManager().handleSpeed(audioRequestNumber(data, "speed"));
    co_return Json();
}

toolkit::Task<Json> audioSetVolume(Json data) {
    audioManager().handleVolume(audioRequestNumber(data, "volume"));
    co_return Json();
}

}  // namespace pelk
