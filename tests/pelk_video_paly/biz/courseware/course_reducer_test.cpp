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

// The support check's answer and the panel's flags arrive in separate updates: each
// keeps what the other set, and the loading statistic's bookkeeping is never touched.
TEST(CoursewareReducerTest, AnUpdateReplacesOnlyWhatItCarries) {
    CourseState s = CourseState::initialState();
    s.loadStartTime = 1700000000000;
    s.loadFinish = true;
    const CourseSupport support{.entrySupport = true, .task = CourseTask{.taskId = "c1", .status = 2}};

    s = coursewareReducer(s, CourseUpdateAction{.support = support, .forceShowEntry = true});
    s = coursewareReducer(s, CourseUpdateAction{.panelState = CoursePanelState::content, .errorTips = "x"});

    EXPECT_EQ(s.support, support);
    EXPECT_TRUE(s.supportEntry());
    EXPECT_TRUE(s.forceShowEntry);
    EXPECT_EQ(s.panelState, CoursePanelState::content);
    EXPECT_EQ(s.errorTips, "x");
    EXPECT_EQ(s.loadStartTime, 1700000000000);
    EXPECT_TRUE(s.loadFinish);
    EXPECT_EQ(coursewareReducer(s, CourseUpdateAction{}), s);
}

}  // namespace
}  // namespace pelk
