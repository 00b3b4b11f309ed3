/*
 * Gives an export format its menu text, request number, file extension and statistics name, and
 * builds an export record from a reply. In the three switches, doc has no return of its own: it
 * breaks out to the final return, so the Word values also serve as the fallback.
 */
#include "pelk_video_paly/biz/courseware/course_export_data.h"

#include <QString>

#include "pelk_video_paly/utils/tools.h"

namespace pelk {

const char* CourseExportOption::showName() const {
    switch (type) {
        case ExportType::pdf:
            return "PDF";
        case ExportType::ppt:
            return "PPT";
        case ExportType::doc:
            break;
    }
    return "Word";
}

// The numbers do not follow the enum's order: pdf, doc, ppt are declared in that order but sent as
// 2, 1, 3, so a cast of the enum would ask for the wrong format.
int CourseExportOption::requestType() const {
    switch (type) {
        case ExportType::pdf:
            return 2;
        case ExportType::ppt:
            return 3;
        case ExportType::doc:
            break;
    }
    return 1;
}

const char* CourseExportOption::extension() const {
    switch (type) {
        case ExportType::pdf:
            return "pdf";
        case ExportType::ppt:
            return "ppt";
        case ExportType::doc:
            break;
    }
    return "doc";
}

// Derived from the menu text, so doc gives "word" and not "doc"; changing showName() changes the
// statistics too.
std::string CourseExportOption::statName() const {
    return QString::fromUtf8(showName()).toLower().toStdString();
}

CourseExportData CourseExportData::fromReply(const toolkit::Json& body, std::string videoFid,
                                             CourseExportOption option) {
    CourseExportData out;
    out.videoFid = std::move(videoFid);
    out.exportOption = option;
    out.code = ToolsExt::getInt(body, "code");
    out.msg = ToolsExt::getString(body, "msg");
    const auto& data = ToolsExt::at(body, "data");
    // A refusal or a reply without data keeps `task` empty, which makes finish() true and
    // success() false.
    if (out.code != 0 || data.is_null()) return out;
    out.task = CourseTask::fromJson(data);
    if (out.success()) {
        const auto& file = ToolsExt::at(data, "export_file");
        out.fid = ToolsExt::getString(file, "fid");
        out.pfid = ToolsExt::getString(file, "pdir_fid");
    }
    return out;
}

}  // namespace pelk
