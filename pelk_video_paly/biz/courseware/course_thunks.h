#pragma once

#include <string>

#include "pelk_video_paly/store/window_thunks.h"

namespace pelk {

// The courseware's generation flows. Each takes the current video's file id when it
// starts and changes nothing once the window has moved on to another video.

// Decides whether courseware is offered for the video. `courseId` is the courseware
// the window was opened on, if any: then the courseware tab is shown and opened.
AppThunk checkCourseSupport(std::string fid, std::string courseId);
// Opens the side panel on the courseware tab; the first time, chooses what it shows.
AppThunk checkOpenPanelCourse();
// Shows the courseware tab even where the check did not offer it.
AppThunk forceOpenCourseEntry();
AppThunk submitCourse();
AppThunk retryCourse();
AppThunk regenerateCourse();
// The purchase page for more extractions; the tab shows it is open.
AppThunk coursePayAndShowPayingPanel();

// Back to the start for another video: no poll stays armed.
void resetVideoCourseState();

}  // namespace pelk
