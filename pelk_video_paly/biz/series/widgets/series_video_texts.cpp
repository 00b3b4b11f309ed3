/*
 * Builds the two texts of a list row from a video record: how far it was watched, and its name,
 * either left whole or fitted around the search keyword.
 */
#include "pelk_video_paly/biz/series/widgets/series_video_texts.h"

#include <algorithm>
#include <cmath>

#include "pelk_video_paly/biz/series/model/series_tools.h"

namespace pelk {

namespace {
// The playing mark (16 px) and its gap, and the gap other rows keep.
constexpr int kMarkWidth = 22;
constexpr int kPlainInset = 6;
}  // namespace

QString historyText(const CloudVideoTabSeriesVideo& video) {
    if (video.lastPlayPos() <= 0) return QStringLiteral("未观看");
    // The fraction is floored, then capped: 0.456 gives 45, and 1.2 gives 120, which becomes 100.
    const int percent = std::min(100, int(std::floor(video.playPercent() * 100)));
    if (percent <= 1) return QStringLiteral("已观看 1%");
    return QStringLiteral("已观看 %1%").arg(percent);
}

QString videoNameText(const CloudVideoTabSeriesVideo& video, bool isCurrent, int columnWidth) {
    const QString name = QString::fromStdString(video.fileName());
    const QString keyword = QString::fromStdString(video.hlName());
    if (keyword.isEmpty()) return toWrapLineString(name);
    // A 100 px column leaves 78 px on the playing row and 94 px on others; a very narrow one gives
    // 0 instead of a negative width.
    const int width = std::max(0, columnWidth - (isCurrent ? kMarkWidth : kPlainInset));
    QString fitted = series::formatText(name, keyword, width);
    fitted.remove(QLatin1Char('\n'));
    return toWrapLineString(fitted);
}

}  // namespace pelk
