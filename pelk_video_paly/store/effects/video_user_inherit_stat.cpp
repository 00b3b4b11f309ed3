/*
 * Sends one statistics event per kind of inherited choice through the app bridge. The three public
 * methods differ only in event name and the "c" entry; they share one helper that merges the
 * entries into a single flat map.
 */
#include "pelk_video_paly/store/effects/video_user_inherit_stat.h"

#include <string>

#include "pelk_video_paly/bridge/bridge4app.h"

namespace pelk {
namespace {

// Later entries win on equal keys: a "c" in data replaces the fixed one, and bizArgs replaces
// both. Anything that is not an object, such as null, adds nothing.
void sendInheritStat(const std::string& event, const std::string& c, const toolkit::Json& data,
                     const toolkit::Json& bizArgs) {
    toolkit::Json map = toolkit::Json::object();
    map["c"] = c;
    map["d"] = "inherit";
    if (data.is_object()) {
        for (const auto& [k, v] : data.items()) map[k] = v;
    }
    if (bizArgs.is_object()) {
        for (const auto& [k, v] : bizArgs.items()) map[k] = v;
    }
    bridge4app().event(event, std::move(map));
}

}  // namespace

void VideoUserInheritStat::inheritResolution(const toolkit::Json& data, const toolkit::Json& bizArgs) {
    sendInheritStat("quality_inherit", "quality", data, bizArgs);
}

void VideoUserInheritStat::inheritAudio(const toolkit::Json& data, const toolkit::Json& bizArgs) {
    sendInheritStat("audiotrack_inherit", "audiotrack", data, bizArgs);
}

void VideoUserInheritStat::inheritSubtitle(const toolkit::Json& data, const toolkit::Json& bizArgs) {
    sendInheritStat("subtitle_inherit", "subtitle", data, bizArgs);
}

}  // namespace pelk
