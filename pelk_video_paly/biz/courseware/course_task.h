#pragma once

#include <cstdint>
#include <string>

#include "toolkit/json/json.h"

namespace pelk {

// Status values of a courseware task.
enum class CourseTaskStatus : std::int64_t { generating = 1, success = 2, failed = 3, notSupport = 4 };

// One courseware task on the server: a generation or an export.
struct CourseTask {
    std::string msg;  // shown while generating and as the failure text
    std::int64_t errorCode = 0;
    std::string taskId;
    std::int64_t status = 0;
    bool aiFinish = false;
    std::int64_t tqGap = -1;  // ms the server asks to wait before asking again

    // From the task object, read leniently.
    static CourseTask fromJson(const toolkit::Json& json);

    bool operator==(const CourseTask&) const = default;
};

}  // namespace pelk
