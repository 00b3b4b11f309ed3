/*
 * Builds the state the store starts with by asking each slice type for its own initial value. The
 * designated initializers must keep the order in which AppState declares its fields, or the code
 * does not compile.
 */
#include "pelk_video_paly/store/app_state.h"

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

}  // namespace pelk
