/*
 * Joins the slices into the single value that the store holds and appReducer() rebuilds for an
 * action. A new slice needs a field here, a line in initialState() at the matching position and a
 * line in appReducer().
 */
#pragma once

#include "pelk_video_paly/biz/ai/video_ai_summary_page_state.h"
#include "pelk_video_paly/biz/courseware/course_state.h"
#include "pelk_video_paly/biz/document/doc_state.h"
#include "pelk_video_paly/biz/episode/episode_list_state.h"
#include "pelk_video_paly/biz/note/note_state.h"
#include "pelk_video_paly/biz/series/store/cloud_video_series_page_state.h"
#include "pelk_video_paly/biz/subtitle/video_subtitle_state.h"
#include "pelk_video_paly/store/audio_state.h"
#include "pelk_video_paly/store/user_state.h"
#include "pelk_video_paly/store/video_state.h"
#include "pelk_video_paly/store/window_state.h"

namespace pelk {

// Everything the window shows, one slice per concern.
struct AppState {
    VideoState video;
    EpisodeListState episodeList;
    CloudVideoSeriesPageState cloudVideoSeriesPage;
    VideoSubtitleState videoSubtitleState;
    UserState user;
    AudioState audio;
    WindowState window;
    DocState doc;
    CourseState course;
    VideoAISummaryPageState aiSummary;
    NoteState note;

    static AppState initialState();

    // Compares slice by slice, so each slice type must itself be comparable with ==.
    bool operator==(const AppState&) const = default;
};

}  // namespace pelk
