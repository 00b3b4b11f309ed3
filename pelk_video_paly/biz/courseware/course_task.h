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

    // From the task object, read leniently ("ai_finish" is not among its keys).
    static CourseTask fromJson(const toolkit::Json& json);
    // From a whole reply {code, msg, data}: the task in "data" when the code is 0, else a
    // task with neither id nor status.
    static CourseTask fromReply(const toolkit::Json& body);

    bool operator==(const CourseTask&) const = default;
};

}  // namespace pelk
