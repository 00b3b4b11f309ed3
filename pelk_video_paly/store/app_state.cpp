#include "pelk_video_paly/store/app_state.h"

#include "pelk_video_paly/biz/ai/ai_reducer.h"
#include "pelk_video_paly/biz/courseware/courseware_reducer.h"
#include "pelk_video_paly/biz/document/doc_reducer.h"
#include "pelk_video_paly/biz/episode/episode_list_reducer.h"
#include "pelk_video_paly/biz/note/note_reducer.h"
#include "pelk_video_paly/biz/series/store/cloud_video_series_page_reducer.h"
#include "pelk_video_paly/biz/subtitle/video_subtitle_reducer.h"
#include "pelk_video_paly/store/audio_actions.h"
#include "pelk_video_paly/store/video_actions.h"

namespace pelk {

AppState AppState::initialState() {
    return AppState{
        .video = VideoState::initialState(),
        .episodeList = EpisodeListState::initialState(),
        .cloudVideoSeriesPage = CloudVideoSeriesPageState::initialState(),
        .videoSubtitleState = VideoSubtitleState::initialState(),
        .user = UserState::initialState(),
        .audio = AudioState::initialState(),
        .window = WindowState::initialState(),
        .doc = DocState::initialState(),
        .course = CourseState::initialState(),
        .aiSummary = VideoAISummaryPageState::initialState(),
        .note = NoteState::initialState(),
    };
}

AppState appReducer(const AppState& state, const toolkit::ActionRef& action) {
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
