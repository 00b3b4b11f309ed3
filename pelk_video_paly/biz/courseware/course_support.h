#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pelk_video_paly/biz/courseware/course_task.h"
#include "toolkit/json/json.h"

namespace pelk {

// Monthly extraction counts per membership tier.
struct RightDetail {
    std::int64_t svipCount = 0;
    std::int64_t zvipCount = 0;

    bool operator==(const RightDetail&) const = default;
};

// The courseware part of the AI service's check for a video.
struct CourseSupport {
    std::int64_t grantStatus = 0;  // 1: the AI service agreement is accepted
    std::string userRight;         // passed back unchanged on submit
    RightDetail rightDetail;
    bool entrySupport = false;   // the courseware tab may be offered
    bool submitSupport = false;  // a courseware may be generated for the video
    bool accessible = false;     // extractions are left
    std::optional<CourseTask> task;

    // From the whole reply; a refused reply gives a record that offers nothing.
    static CourseSupport fromReply(const toolkit::Json& body);

    bool needGrant() const { return grantStatus != 1; }
    // What the next tier up offers the user.
    std::int64_t rightCount(bool isSvip) const {
        return isSvip ? rightDetail.zvipCount : rightDetail.svipCount;
    }

    bool operator==(const CourseSupport&) const = default;
};

}  // namespace pelk
