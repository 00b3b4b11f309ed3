#pragma once

#include <optional>
#include <string>

#include "pelk_video_paly/biz/courseware/course_support.h"
#include "toolkit/async/task.h"

namespace pelk {

// Whether courseware is offered for the video; nothing when the service could not be
// asked or answered with an error status.
[[nodiscard]] toolkit::Task<std::optional<CourseSupport>> requestCourseSupport(std::string videoFid);

}  // namespace pelk
