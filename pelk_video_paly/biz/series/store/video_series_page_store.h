#pragma once

#include <functional>
#include <memory>

#include "pelk_video_paly/biz/series/service/data_service.h"
#include "pelk_video_paly/biz/series/store/cloud_video_series_page_state.h"
#include "toolkit/async/task.h"
#include "toolkit/store/store.h"

namespace pelk {

// The series panel's own store. Its thunks get the window's series data service as
// the store's extra argument.
using VideoSeriesPageStore = toolkit::Store<CloudVideoSeriesPageState, DataService*>;

// Asynchronous work of the panel, dispatched to its store.
template <class T = void>
using SeriesPageThunk = std::function<toolkit::Task<T>(VideoSeriesPageStore&, DataService*&)>;

// A new, empty panel store over `service` (the video manager's series data by default).
std::unique_ptr<VideoSeriesPageStore> buildVideoSeriesPageStore(DataService* service = nullptr);

}  // namespace pelk
