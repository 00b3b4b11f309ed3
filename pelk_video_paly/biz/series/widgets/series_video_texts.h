#pragma once

#include <QString>

#include "pelk_video_paly/biz/series/model/cloud_video_tab_series_video.h"

namespace pelk {

// What a row of the series list says of how far the video was watched: "未观看" before
// any position, then the whole percent, never below 1 % once started, never above 100 %.
QString historyText(const CloudVideoTabSeriesVideo& video);

// The name a row shows in a column `columnWidth` px wide: the whole name, free to wrap
// between any two characters, or with a search highlight the name fitted around the
// keyword, on the lines the row draws itself. The playing row's mark takes 22 px.
QString videoNameText(const CloudVideoTabSeriesVideo& video, bool isCurrent, int columnWidth);

}  // namespace pelk
