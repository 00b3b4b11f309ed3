/*
 * Passes a panel action on to the handler of its type.
 */
#include "pelk_video_paly/biz/series/store/cloud_video_series_page_reducer.h"

#include "pelk_video_paly/biz/series/store/cloud_video_series_page_actions.h"
#include "toolkit/store/reducer.h"

namespace pelk {

CloudVideoSeriesPageState cloudVideoSeriesPageReducers(const CloudVideoSeriesPageState& state,
                                                       const toolkit::ActionRef& action) {
    // Built on the first call and reused afterwards. An action type has to be in this list for its
    // handler to be reached.
    static const auto reducer =
        toolkit::typedReducers<CloudVideoSeriesPageState, PlaySeriesVideoAction, UpdateStateAction>();
    return reducer(state, action);
}

}  // namespace pelk
