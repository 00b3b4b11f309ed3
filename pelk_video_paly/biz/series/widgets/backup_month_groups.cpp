/*
 * Sorts a backup's videos into month groups and works out where a sticky month header goes.
 * groupByMonth builds the groups from a whole list, while appendByMonth extends existing ones with
 * a later page. Both turn the shot time into the same year-and-month key and create groups through
 * emptyGroup, so order and names agree between them.
 */
#include "pelk_video_paly/biz/series/widgets/backup_month_groups.h"

#include <QDateTime>
#include <algorithm>
#include <map>

namespace pelk {

namespace {

QDate shotDate(const SeriesVideoPtr& video) {
    return QDateTime::fromMSecsSinceEpoch(video->lShotAt()).date();
}

int currentYearAt(std::int64_t nowMs) {
    return QDateTime::fromMSecsSinceEpoch(nowMs).date().year();
}

// Keyed by year * 100 + month: a larger key is a newer month.
int monthKey(const QDate& date) {
    // January 2024 gives 202401 and December 2023 gives 202312, so the order holds across a new
    // year.
    return date.year() * 100 + date.month();
}

MonthGroup emptyGroup(const QDate& date, int currentYear) {
    MonthGroup group;
    group.year = date.year();
    group.month = date.month();
    group.name = date.year() == currentYear ? QStringLiteral("%1月").arg(date.month())
                                            : QStringLiteral("%1年%2月").arg(date.year()).arg(date.month());
    return group;
}

}  // namespace

std::vector<MonthGroup> groupByMonth(const std::vector<SeriesVideoPtr>& videos, std::int64_t nowMs) {
    const int currentYear = currentYearAt(nowMs);
    // The map's reverse order is newest first.
    std::map<int, MonthGroup> groups;
    for (const auto& video : videos) {
        const QDate date = shotDate(video);
        // try_emplace leaves an existing group alone, so only a month's first video sets its name
        // and date.
        auto [it, added] = groups.try_emplace(monthKey(date));
        if (added) it->second = emptyGroup(date, currentYear);
        it->second.videos.push_back(video);
    }
    std::vector<MonthGroup> out;
    out.reserve(groups.size());
    for (auto it = groups.rbegin(); it != groups.rend(); ++it) out.push_back(std::move(it->second));
    return out;
}

bool appendByMonth(std::vector<MonthGroup>& groups, std::span<const SeriesVideoPtr> videos,
                   std::int64_t nowMs) {
    if (groups.empty()) return false;
    std::vector<QDate> dates;
    dates.reserve(videos.size());
    int last = groups.back().year * 100 + groups.back().month;
    // This pass only checks, which is what leaves the groups untouched on a false return. Keys may
    // stay equal or fall: after 202403, a page of 202403 and 202401 passes, but 202401 followed by
    // 202402 fails.
    for (const auto& video : videos) {
        const QDate date = shotDate(video);
        const int key = monthKey(date);
        if (key > last) return false;
        last = key;
        dates.push_back(date);
    }
    const int currentYear = currentYearAt(nowMs);
    for (size_t i = 0; i < videos.size(); ++i) {
        // Read before the push_back below, which may move the groups; the line after it asks for
        // back() again.
        const MonthGroup& tail = groups.back();
        if (monthKey(dates[i]) != tail.year * 100 + tail.month)
            groups.push_back(emptyGroup(dates[i], currentYear));
        groups.back().videos.push_back(videos[i]);
    }
    return true;
}

// With pinnedBottom 50 and extent 32, a next header at 70 overlaps by 12 and puts this one at 38,
// still shown. One at 45 overlaps by 37: the top stops at 18 and the header is hidden.
toolkit::StickyPlacement monthHeaderPlacement(const toolkit::StickyInput& in) {
    const double overlap = in.nextTop ? in.pinnedBottom + in.extent - *in.nextTop : 0;
    if (overlap <= 0) return {double(in.pinnedBottom), false};
    return {std::max(double(in.pinnedBottom - in.extent), in.pinnedBottom - overlap), overlap >= in.extent};
}

}  // namespace pelk
