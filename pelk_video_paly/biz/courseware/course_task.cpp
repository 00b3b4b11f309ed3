/*
 * Turns the server's JSON into a CourseTask: fromReply checks the envelope, then leaves the shared
 * keys to fromJson.
 */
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

CourseTask CourseTask::fromReply(const toolkit::Json& body) {
    const auto& data = ToolsExt::at(body, "data");
    if (ToolsExt::getInt(body, "code") != 0 || data.is_null()) return {};
    CourseTask task = fromJson(data);
    // Read here because fromJson leaves aiFinish false, as it stays for the task nested in a
    // support check.
    task.aiFinish = ToolsExt::getBool(data, "ai_finish");
    return task;
}

}  // namespace pelk
