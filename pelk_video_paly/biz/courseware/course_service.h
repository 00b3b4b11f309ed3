#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "pelk_video_paly/biz/courseware/course_data.h"
#include "pelk_video_paly/biz/courseware/course_support.h"
#include "toolkit/async/task.h"

namespace pelk {

// The courseware's calls to the AI service. Submit, retry, regenerate and result fail
// with the client's error (an HTTP error carries the reply); the others fold failures
// into what they answer.

// Whether courseware is offered for the video; nothing when the service could not be
// asked or answered with an error status.
[[nodiscard]] toolkit::Task<std::optional<CourseSupport>> requestCourseSupport(std::string videoFid);
// A refusal answered without an error status fails like one, with that reply: every
// refusal of a generation then takes one path.
[[nodiscard]] toolkit::Task<CourseTask> requestCourseSubmit(std::string videoFid, std::string userRight);
[[nodiscard]] toolkit::Task<CourseTask> requestCourseRetry(std::string videoFid, std::string taskId);
// Regenerates the courseware `data` holds.
[[nodiscard]] toolkit::Task<CourseTask> requestCourseInitail(std::string videoFid, std::string courseId);
[[nodiscard]] toolkit::Task<CourseData> requestCourseResult(std::string videoFid, std::string taskId);

// The server's version of the page list: its code (the error reply's, or -1 without
// one) and, with code 0, the version.
struct CourseVersion {
    std::int64_t code = -1;
    std::string version;
};
[[nodiscard]] toolkit::Task<CourseVersion> requestCourseVersion(std::string videoFid, std::string courseFid,
                                                                std::string courseId);
// Saves the page list; the server's new courseware, or nothing when it was not saved.
[[nodiscard]] toolkit::Task<std::optional<CourseDetail>> requestCourseUpdate(CourseDetail detail);

[[nodiscard]] toolkit::Task<CourseExportData> requestCourseExport(std::string videoFid, std::string courseId,
                                                                  CourseExportOption option,
                                                                  std::string fileName);
[[nodiscard]] toolkit::Task<CourseExportData> requestCourseExportResult(std::string videoFid,
                                                                        std::string taskId,
                                                                        CourseExportOption option);

}  // namespace pelk
