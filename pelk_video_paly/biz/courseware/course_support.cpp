/*
 * Reads the AI service's check reply into a CourseSupport in stages, from the outer code and data
 * to the courseware object and its optional task. A reply that ends early leaves the later fields
 * at their defaults.
 */
#include "pelk_video_paly/biz/courseware/course_support.h"

#include "pelk_video_paly/utils/tools.h"

namespace pelk {

CourseSupport CourseSupport::fromReply(const toolkit::Json& body) {
    CourseSupport support;
    const auto& data = ToolsExt::at(body, "data");
    if (ToolsExt::getInt(body, "code") != 0 || !data.is_object()) return support;
    support.grantStatus = ToolsExt::getInt(data, "grant_status");
    const auto& courseware = ToolsExt::at(data, "courseware");
    // The grant is read before this exit, so needGrant() still reflects a reply without a
    // courseware object.
    if (!courseware.is_object()) return support;
    support.userRight = ToolsExt::getString(courseware, "user_right");
    const auto detail = ToolsExt::getJsonMap(courseware, "right_product_detail");
    support.rightDetail = {.svipCount = ToolsExt::getInt(detail, "svip"),
                           .zvipCount = ToolsExt::getInt(detail, "zvip")};
    support.entrySupport = ToolsExt::getBool(courseware, "entry_support");
    support.submitSupport = ToolsExt::getBool(courseware, "submit_support");
    support.accessible = ToolsExt::getBool(courseware, "accessible");
    if (const auto& task = ToolsExt::at(courseware, "task"); task.is_object())
        support.task = CourseTask::fromJson(task);
    return support;
}

}  // namespace pelk
