#pragma once

#include <QString>
#include <cstdint>
#include <span>
#include <vector>

#include "pelk_video_paly/biz/series/model/cloud_video_tab_series_video.h"
#include "toolkit/ui/virtual_list.h"

namespace pelk {

// The videos of a backup shot in one month.
struct MonthGroup {
    int year = 0;
    int month = 0;  // 1 to 12
    // "3月" in the current year, "2023年3月" in another.
    QString name;
    std::vector<SeriesVideoPtr> videos;  // in list order
};

// Groups a backup's videos by the year and month they were shot (local time), newest
// month first, each group's videos in list order. A backup spans years: grouping by the
// month alone would merge March of two years and put December above January.
std::vector<MonthGroup> groupByMonth(const std::vector<SeriesVideoPtr>& videos, std::int64_t nowMs);

// Adds videos that come after the grouped ones, as a next page does: only they are
// looked at. True when each belongs to the last month or to an older one, so the groups
// only grow at their end; false, with `groups` untouched, when one belongs to a month
// further up (the caller groups the whole list again).
bool appendByMonth(std::vector<MonthGroup>& groups, std::span<const SeriesVideoPtr> videos,
                   std::int64_t nowMs);

// The month header that sticks under the pinned header: pushed up so that it ends where
// the next one begins, no higher than its own height above the pinned edge, and hidden
// once the next one covers its whole height.
toolkit::StickyPlacement monthHeaderPlacement(const toolkit::StickyInput& in);

}  // namespace pelk
