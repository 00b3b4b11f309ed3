#pragma once

#include <memory>
#include <optional>
#include <string>

#include "pelk_video_paly/biz/courseware/course_state.h"

namespace pelk {

// Replaces the fields it carries; the loading statistic's bookkeeping is not among them.
struct CourseUpdateAction {
    std::optional<CourseSupport> support;
    // Also the object the slice already holds, changed in place: the update announces it.
    std::optional<std::shared_ptr<CourseData>> data;
    std::optional<CoursePanelState> panelState;
    std::optional<bool> forceShowEntry;
    std::optional<bool> isRegenerating;
    std::optional<bool> isEditing;
    std::optional<std::string> errorTips;
    static CourseState handler(const CourseState& state, const CourseUpdateAction& action);
};

// Dispatched when the window switches to another video.
struct CourseResetAction {
    static CourseState handler(const CourseState& state, const CourseResetAction& action);
};

}  // namespace pelk
