/*
 * Forwards the courseware's clicks, exposures and events to one shared CategoryStat, which is
 * built with the category "ai_ppt" on the first report and reused by all three functions.
 */
#include "pelk_video_paly/biz/courseware/course_stat.h"

#include "pelk_video_paly/stat/category_stat.h"

namespace pelk {
namespace {

const CategoryStat& courseStat() {
    static const CategoryStat stat("ai_ppt");
    return stat;
}

}  // namespace

void courseStatClick(const std::string& d, const toolkit::Json& extras) {
    courseStat().click(d, extras);
}

void courseStatExposure(const std::string& d, const toolkit::Json& extras) {
    courseStat().exposure(d, extras);
}

void courseStatEvent(const std::string& name, const toolkit::Json& data) {
    courseStat().event(name, data);
}

}  // namespace pelk
