#include "pelk_video_paly/biz/courseware/course_stat.h"

#include "pelk_video_paly/bridge/bridge4app.h"
#include "pelk_video_paly/store/effects/video_manager.h"

namespace pelk {
namespace {

// `first` in order, a later key replacing an earlier one, the video's arguments last.
toolkit::Json statMap(toolkit::Json first, const toolkit::Json& extras) {
    if (extras.is_object())
        for (const auto& [key, value] : extras.items()) first[key] = value;
    const toolkit::Json args = videoManager().statBizArgs();
    for (const auto& [key, value] : args.items()) first[key] = value;
    return first;
}

}  // namespace

void courseStatClick(const std::string& d, const toolkit::Json& extras) {
    bridge4app().click("ai_ppt_" + d, statMap({{"c", "ai_ppt"}, {"d", d}}, extras));
}

void courseStatExposure(const std::string& d, const toolkit::Json& extras) {
    bridge4app().exposure("ai_ppt_" + d, statMap({{"c", "ai_ppt"}, {"d", d}}, extras));
}

void courseStatEvent(const std::string& name, const toolkit::Json& data) {
    bridge4app().event(name, statMap({{"c", "ai_ppt"}}, data));
}

}  // namespace pelk
