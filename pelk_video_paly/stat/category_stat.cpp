/*
 * Builds usage records by merging three layers of keys and passes them to the bridge. The record
 * name is made from the stored category and action, so an extra or video argument called "c" or
 * "d" changes the data but not the name.
 */
#include "pelk_video_paly/stat/category_stat.h"

#include "pelk_video_paly/bridge/bridge4app.h"
#include "pelk_video_paly/store/effects/video_manager.h"

namespace pelk {

toolkit::Json CategoryStat::withVideoArgs(toolkit::Json first, const toolkit::Json& extras) const {
    // Extras that are no object, such as null, are skipped.
    if (extras.is_object())
        for (const auto& [key, value] : extras.items()) first[key] = value;
    const toolkit::Json args = videoManager().statBizArgs();
    for (const auto& [key, value] : args.items()) first[key] = value;
    return first;
}

void CategoryStat::click(const std::string& d, const toolkit::Json& extras) const {
    bridge4app().click(m_category + "_" + d, withVideoArgs({{"c", m_category}, {"d", d}}, extras));
}

void CategoryStat::exposure(const std::string& d, const toolkit::Json& extras) const {
    bridge4app().exposure(m_category + "_" + d, withVideoArgs({{"c", m_category}, {"d", d}}, extras));
}

void CategoryStat::event(const std::string& name, const toolkit::Json& data) const {
    bridge4app().event(name, withVideoArgs({{"c", m_category}}, data));
}

}  // namespace pelk
