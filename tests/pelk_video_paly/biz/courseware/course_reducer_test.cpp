#include "pelk_video_paly/biz/courseware/course_reducer.h"

#include <gtest/gtest.h>

#include "pelk_video_paly/biz/courseware/course_actions.h"

namespace pelk {
namespace {

struct NotACoursewareAction {};

TEST(CoursewareReducerTest, StartsLoadingWithFlagsOff) {
    const auto s = CourseState::initialState();
    EXPECT_EQ(s.panelState, CoursePanelState::init);
    EXPECT_FALSE(s.forceShowEntry || s.isRegenerating || s.isEditing || s.loadFinish);
    EXPECT_FALSE(s.errorTips);
    EXPECT_EQ(s.loadStartTime, 0);
}

TEST(CoursewareReducerTest, ResetReturnsEverythingToItsStart) {
    // The load statistic is sent once per video: only the reset may clear its flag.
    const CourseState s{
        .panelState = CoursePanelState::content,
        .forceShowEntry = true,
        .isRegenerating = true,
        .isEditing = true,
        .errorTips = "课件不存在或已删除",
        .loadStartTime = 1700000000000,
        .loadFinish = true,
    };

    EXPECT_EQ(coursewareReducer(s, NotACoursewareAction{}), s);
    EXPECT_EQ(coursewareReducer(s, CourseResetAction{}), CourseState::initialState());
}

}  // namespace
}  // namespace pelk
