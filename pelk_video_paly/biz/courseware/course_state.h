#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "pelk_video_paly/biz/courseware/course_data.h"
#include "pelk_video_paly/biz/courseware/course_panel_state.h"
#include "pelk_video_paly/biz/courseware/course_support.h"

namespace pelk {

// The courseware's slice of the application store.
struct CourseState {
    CoursePanelState panelState = CoursePanelState::init;
    // The support check's answer; none until it has decided.
    std::optional<CourseSupport> support;
    // The current courseware and its task. The flows change it in place and dispatch it
    // again; each such update bumps `dataRevision`, so a comparison of slices sees the
    // change without walking the pages.
    std::shared_ptr<CourseData> data;
    std::uint64_t dataRevision = 0;
    // Show the tab even when the support check does not offer it.
    bool forceShowEntry = false;
    bool isRegenerating = false;
    bool isEditing = false;  // a page deletion or insertion is being saved
    std::optional<std::string> errorTips;
    // The loading statistic's bookkeeping: written straight into the store's slice by
    // the flows, never through an action, and only cleared by the reset.
    std::int64_t loadStartTime = 0;  // epoch ms
    bool loadFinish = false;

    static CourseState initialState() { return {}; }

    // The check offers the courseware tab.
    bool supportEntry() const { return support && support->entrySupport; }
    bool hasData() const { return data != nullptr; }
    bool hasTask() const { return (support && support->task) || (data && data->task); }
    // The task of `data`, else the check's.
    std::string taskId() const;
    std::string taskMsg() const;

    bool operator==(const CourseState&) const = default;
};

}  // namespace pelk
