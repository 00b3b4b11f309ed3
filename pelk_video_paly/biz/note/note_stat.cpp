/*
 * Sends the note screens' clicks, exposures and named events through one shared category object.
 */
#include "pelk_video_paly/biz/note/note_stat.h"

#include "pelk_video_paly/stat/category_stat.h"

namespace pelk {
namespace {

const CategoryStat& noteStat() {
    // Built on the first statistic, then kept, so the callers share a single instance.
    static const CategoryStat stat("note");
    return stat;
}

}  // namespace

void noteStatClick(const std::string& d, const toolkit::Json& extras) {
    noteStat().click(d, extras);
}

void noteStatExposure(const std::string& d, const toolkit::Json& extras) {
    noteStat().exposure(d, extras);
}

void noteStatEvent(const std::string& name, const toolkit::Json& data) {
    noteStat().event(name, data);
}

}  // namespace pelk
