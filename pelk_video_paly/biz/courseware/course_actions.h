#pragma once

#include <optional>
#include <string>

#include "pelk_video_paly/biz/courseware/course_state.h"

namespace pelk {

// Replaces the fields it carries; the loading statistic's bookkeeping is not among them.
struct CourseUpdateAction {
    std::optional<CourseSupport> support;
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
