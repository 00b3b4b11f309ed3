#include "pelk_video_paly/biz/series/store/video_series_page_store.h"

#include "pelk_video_paly/biz/series/store/cloud_video_series_page_reducer.h"
#include "pelk_video_paly/store/effects/video_manager.h"

namespace pelk {

std::unique_ptr<VideoSeriesPageStore> buildVideoSeriesPageStore(DataService* service) {
    // Thunks are called by the store itself and never reach its middleware: the chain
    // only hands the plain actions on.
    std::vector<toolkit::Middleware<CloudVideoSeriesPageState, DataService*>> middleware{
        toolkit::passThroughMiddleware<CloudVideoSeriesPageState, DataService*>()};
    return std::make_unique<VideoSeriesPageStore>(
        &cloudVideoSeriesPageReducers, CloudVideoSeriesPageState::initialState(), std::move(middleware),
        service ? service : &videoManager().seriesDataSource);
}

}  // namespace pelk
