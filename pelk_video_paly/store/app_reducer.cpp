/*
 * Computes the next application state by handing one action to the reducer of each slice and
 * collecting the results in a new AppState. The old state is never changed, and each reducer reads
 * its slice from the old state, so none sees what another made of the same action.
 */
#include "pelk_video_paly/store/app_reducer.h"

#include "pelk_video_paly/biz/ai/video_ai_summary_page_reducer.h"
#include "pelk_video_paly/biz/courseware/course_reducer.h"
#include "pelk_video_paly/biz/document/doc_reducer.h"
#include "pelk_video_paly/biz/episode/episode_list_reducer.h"
#include "pelk_video_paly/biz/note/note_reducer.h"
#include "pelk_video_paly/biz/series/store/cloud_video_series_page_reducer.h"
#include "pelk_video_paly/biz/subtitle/video_subtitle_reducer.h"
#include "pelk_video_paly/store/audio_reducer.h"
#include "pelk_video_paly/store/user_reducer.h"
#include "pelk_video_paly/store/video_reducer.h"
#include "pelk_video_paly/store/window_reducer.h"

namespace pelk {

AppState appReducer(const AppState& state, const toolkit::ActionRef& action) {
    // This starts from default slices, not from a copy of the state: a slice without a line below
    // would fall back to its default on each action.
    AppState next;
    next.video = videoReducer(state.video, action);
    next.episodeList = episodeListReducer(state.episodeList, action);
    next.videoSubtitleState = videoSubtitleReducer(state.videoSubtitleState, action);
    next.user = userReducer(state.user, action);
    next.audio = audioReducer(state.audio, action);
    next.window = windowReducer(state.window, action);
    next.doc = docReducer(state.doc, action);
    next.course = coursewareReducer(state.course, action);
    next.cloudVideoSeriesPage = cloudVideoSeriesPageReducers(state.cloudVideoSeriesPage, action);
    next.aiSummary = aiReducer(state.aiSummary, action);
    next.note = noteReducer(state.note, action);
    return next;
}

}  // namespace pelk
