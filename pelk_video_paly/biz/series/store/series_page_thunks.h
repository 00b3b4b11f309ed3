#pragma once

#include <cstdint>

#include "pelk_video_paly/biz/series/store/video_series_page_store.h"

namespace pelk {

// The panel's asynchronous actions. Series mode (the media has a series id) reads the
// series data service; folder mode the video manager's folder list, wrapped as
// series entries.

// Fills the panel: the tab levels, the selected tab's entries and the playing one.
SeriesPageThunk<> refreshPanel();
// One more page before or after the list.
SeriesPageThunk<> loadMoreVideo(bool before, SeriesTabPtr tab);
// Marks the entry and switches the window to it; nothing for the entry playing.
SeriesPageThunk<> playVideo(SeriesVideoPtr entry);
SeriesPageThunk<> switchToTab(SeriesTabPtr tab);
// Loads the tab's children once; answers the tab.
SeriesPageThunk<SeriesTabPtr> hoverOnTab(SeriesTabPtr tab);

// Writes the position (clamped by the entry) and marks the entry as playing.
using PlainSeriesPageThunk = std::function<void(VideoSeriesPageStore&)>;
PlainSeriesPageThunk refreshPlayingVideo(SeriesVideoPtr entry, std::int64_t position);

}  // namespace pelk
