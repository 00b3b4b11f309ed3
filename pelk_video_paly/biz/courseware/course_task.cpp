#include "pelk_video_paly/biz/courseware/course_task.h"

#include "pelk_video_paly/utils/tools.h"

namespace pelk {

CourseTask CourseTask::fromJson(const toolkit::Json& json) {
    CourseTask task;
    task.msg = ToolsExt::getString(json, "msg");
    task.errorCode = ToolsExt::getInt(json, "error_code");
    task.taskId = ToolsExt::getString(json, "task_id");
    task.status = ToolsExt::getInt(json, "status");
    task.tqGap = ToolsExt::getInt(json, "tq_gap");
    return task;
}

}  // namespace pelk
