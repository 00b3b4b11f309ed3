/*
 * Starts the course, AI summary and note checks for the playing file, each as a detached dispatch.
 */
#include "pelk_video_paly/biz/ai/ai_summary_entry_check.h"
#include "pelk_video_paly/biz/courseware/course_thunks.h"
#include "pelk_video_paly/biz/note/note_thunks.h"
#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/store/effects/video_manager.h"

namespace pelk {

void VideoManager::setupAI() {
    const MediaSource& source = video();
    // Shared previews and sources without a file id get no checks.
    if (!source.fid || source.fid->empty() || source.isSharePreview) return;
    // Copied, since `source` refers to the manager's current video, which may change once actions
    // are dispatched.
    const std::string fid = *source.fid;
    // Each check decides its own feature; none holds up the start of playback.
    if (!store().state().course.support)
        toolkit::detach(store().dispatch(checkCourseSupport(fid, source.courseId)));
    if (store().state().aiSummary.pageStatus == AISummaryPageStatus::idle)
        toolkit::detach(store().dispatch(checkAISummaryEntry(false)));
    toolkit::detach(store().dispatch(checkNote(fid, source.noteId)));
}

}  // namespace pelk
