/*
 * Turns a result reply into courseware data and supplies the export formats offered with it.
 */
#include "pelk_video_paly/biz/courseware/course_data.h"

#include "pelk_video_paly/utils/tools.h"

namespace pelk {

std::vector<CourseExportOption> CourseData::defaultExportOptions() {
    using Type = CourseExportOption::ExportType;
    return {{Type::pdf}, {Type::ppt}, {Type::doc}};
}

CourseData CourseData::fromReply(const toolkit::Json& body) {
    CourseData out;
    const auto& data = ToolsExt::at(body, "data");
    // Without a task the status reads as -1, so none of the state tests holds.
    if (ToolsExt::getInt(body, "code") != 0 || data.is_null()) return out;
    out.task = CourseTask::fromJson(data);
    // With status 2 and no detail object, `taskFail` holds and `taskSuccess` does not.
    if (const auto& detail = ToolsExt::at(data, "courseware_detail"); detail.is_object())
        out.detail = CourseDetail::fromJson(detail);
    return out;
}

}  // namespace pelk
