#include "pelk_video_paly/biz/series/widgets/backup_month_groups.h"

#include <QDateTime>
#include <algorithm>
#include <map>

namespace pelk {

std::vector<MonthGroup> groupByMonth(const std::vector<SeriesVideoPtr>& videos, std::int64_t nowMs) {
    const int currentYear = QDateTime::fromMSecsSinceEpoch(nowMs).date().year();
    // Keyed by year * 100 + month: the map's reverse order is newest first.
    std::map<int, MonthGroup> groups;
    for (const auto& video : videos) {
        const QDate date = QDateTime::fromMSecsSinceEpoch(video->lShotAt()).date();
        auto& group = groups[date.year() * 100 + date.month()];
        if (group.videos.empty()) {
            group.year = date.year();
            group.month = date.month();
            group.name = date.year() == currentYear
                             ? QStringLiteral("%1月").arg(date.month())
                             : QStringLiteral("%1年%2月").arg(date.year()).arg(date.month());
        }
        group.videos.push_back(video);
    }
    std::vector<MonthGroup> out;
    out.reserve(groups.size());
    for (auto it = groups.rbegin(); it != groups.rend(); ++it) out.push_back(std::move(it->second));
    return out;
}

toolkit::StickyPlacement monthHeaderPlacement(const toolkit::StickyInput& in) {
    const double overlap = in.nextTop ? in.pinnedBottom + in.extent - *in.nextTop : 0;
    if (overlap <= 0) return {double(in.pinnedBottom), false};
    return {std::max(double(in.pinnedBottom - in.extent), in.pinnedBottom - overlap), overlap >= in.extent};
}

}  // namespace pelk
