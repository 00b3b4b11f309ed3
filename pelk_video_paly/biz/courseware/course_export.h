#pragma once

#include <cstdint>
#include <string>

#include "pelk_video_paly/biz/courseware/course_export_data.h"
#include "pelk_video_paly/store/window_thunks.h"

namespace pelk {

// Exports the courseware of the video `videoFid` into the drive, beside the video; stops
// the poll of an earlier export.
AppThunk exportCourse(std::string videoFid, CourseExportOption option);
// An export or export-result answer: refused, still running (polled after its gap) or
// ended.
void handleExportResult(AppStore& store, CourseExportData record, CourseExportOption option);
[[nodiscard]] toolkit::Task<void> pollCourseExportTask(AppStore& store, CourseExportData record,
                                                       CourseExportOption option);
void handleExportError(AppStore& store, std::int64_t code, const std::string& msg, CourseExportOption option,
                       const std::string& taskId);
void handleExportFinish(AppStore& store);
// Shows the exported file in its folder in the main window.
AppThunk openCourseExportFile();

}  // namespace pelk
