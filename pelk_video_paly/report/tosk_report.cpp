/*
 * Sends each launch step to the bridge as one event whose data is built in send. The two request
 * steps also drive the video report, which stamps the request's start and end in the same calls.
 * initialization subscribes the engine steps and the video report's own handlers, so a second call
 * would make each of them fire twice.
 */
#include "pelk_video_paly/report/tosk_report.h"

#include "pelk_video_paly/bridge/bridge4app.h"
#include "pelk_video_paly/report/launch_args.h"
#include "pelk_video_paly/report/video_report.h"
#include "pelk_video_paly/stat/event_bus.h"
#include "pelk_video_paly/utils/common_util.h"
#include "toolkit/core/singletons.h"

namespace pelk {

ToskReport& ToskReport::instance() {
    return toolkit::Singleton<ToskReport>::instance();
}

ToskReport::ToskReport()
    : t0(tryParseLaunchMoment(launchArg("t0"))), m_createdAt(CommonUtil::currentTimeMillis()) {}

void ToskReport::winExhibitReport() {
    send("window_exhibit");
}

void ToskReport::dataInitReport() {
    send("data_init");
}

void ToskReport::apiBeforeReport(const std::optional<std::string>& fileId,
                                 const std::optional<std::string>& localPath) {
    send("api_before");
    videoReport().apiReportPre(fileId, localPath);
}

void ToskReport::apiInitReport() {
    send("api_init");
    videoReport().apiFinishReport();
}

void ToskReport::closeWinReport() {
    send("close_window", true);
}

void ToskReport::setInitTime(const std::string& text) {
    t0 = parseLaunchMoment(text);
}

void ToskReport::initialization() {
    // The bus calls the last added callback first, so on a first frame "video_start" goes out
    // before the video report's record.
    videoReport().initialization();
    eventBus().on("onFirstFrame", [this](const std::any&) { send("video_start"); });
    eventBus().on("onInit", [this](const std::any&) { send("vell_video_plugin_init"); });
    eventBus().on("onBufferEnd", [this](const std::any&) { send("source_load"); });
}

void ToskReport::send(const char* action, bool withWindowTime) const {
    const double now = CommonUtil::currentTimeMillis();
    Json data = {{"action", action}};
    if (t0) data["dt_kestel"] = now - *t0;
    data["tm_kestel"] = now;
    if (withWindowTime) data["dt_window"] = now - m_createdAt;
    const auto openType = launchArg("action");
    // Without the launch argument the key is still sent, holding null, whereas dt_kestel is left
    // out when t0 is absent.
    data["open_window_type"] = openType ? Json(*openType) : Json();
    bridge4app().event("platform_pc_kestel", std::move(data));
}

}  // namespace pelk
