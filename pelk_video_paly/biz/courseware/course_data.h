#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "pelk_video_paly/biz/courseware/course_detail.h"
#include "pelk_video_paly/biz/courseware/course_export_data.h"
#include "pelk_video_paly/biz/courseware/course_task.h"

namespace pelk {

// A video's courseware with its generation task: what the result call answers. The
// flows change it in place and dispatch it again so that the views rebuild.
struct CourseData {
    std::optional<CourseTask> task;
    std::optional<CourseDetail> detail;
    // The export under way or last finished; never from the server.
    std::optional<CourseExportData> currentExport;
    std::vector<CourseExportOption> exportOptions = defaultExportOptions();

    // From a reply {code, msg, data}; a refusal gives only the export options.
    static CourseData fromReply(const toolkit::Json& body);
    static std::vector<CourseExportOption> defaultExportOptions();

    bool isGenerating() const { return taskStatus() == 1; }
    bool taskSuccess() const { return taskStatus() == 2 && detail.has_value(); }
    bool taskFail() const { return taskStatus() == 3 || (taskStatus() == 2 && !detail); }
    bool notSupport() const { return taskStatus() == 4; }
    // The task's status, -1 without a task.
    std::int64_t taskStatus() const { return task ? task->status : -1; }
};

}  // namespace pelk
