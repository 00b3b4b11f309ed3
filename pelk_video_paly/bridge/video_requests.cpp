/*
 * Passes requests that arrive from the shell on to the window's event bus and answers with an
 * empty JSON value. videoChanged first records the start time and the statistics parameters, so
 * both are set before the bus listeners are called.
 */
#include "pelk_video_paly/bridge/video_requests.h"

#include "pelk_video_paly/bridge/bridge4app.h"
#include "pelk_video_paly/bridge/request_data.h"
#include "pelk_video_paly/report/tosk_report.h"
#include "pelk_video_paly/stat/event_bus.h"

namespace pelk {
namespace {

// The origin keys are optional: an absent one reaches the shell as null.
toolkit::Json videoRequestValue(const toolkit::Json& data, const char* key) {
    const auto it = data.find(key);
    return it == data.end() ? toolkit::Json() : *it;
}

}  // namespace

toolkit::Task<toolkit::Json> videoChanged(toolkit::Json data) {
    // Comes first because requestText throws when the data is not a map or "t0" is not a text, so
    // a bad request changes no parameters and emits nothing.
    toskReport().setInitTime(requestText(data, "t0"));
    bridge4app().baseParams(toolkit::Json{{"video_entry_type", "originalWindow"},
                                          {"b_type", videoRequestValue(data, "type")},
                                          {"b_stype", videoRequestValue(data, "subType")},
                                          {"b_from", videoRequestValue(data, "from")}});
    eventBus().emit("videoChanged", data);
    co_return toolkit::Json();
}

toolkit::Task<toolkit::Json> downloadOnSelectPath(toolkit::Json) {
    eventBus().emit("downloadOnSelectPath");
    co_return toolkit::Json();
}

}  // namespace pelk
