/*
 * Checks the course state as plain values, without store or widgets: its start, partial updates
 * through copyWith, and the reducer's answer to a reset and to an action it does not know. States
 * are compared whole, so a change to a field that no test names still shows up.
 */
#include "pelk_video_paly/biz/courseware/courseware_reducer.h"

#include <gtest/gtest.h>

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

TEST(CoursewareReducerTest, CopyWithKeepsAbsentFieldsAndTheLoadBookkeeping) {
    auto s = CourseState::initialState().copyWith(
        {.panelState = CoursePanelState::taskError, .errorTips = "课件提取失败"});
    s.loadStartTime = 1700000000000;
    s.loadFinish = true;

    const auto next = s.copyWith({.isRegenerating = true});
    // Only the one field differs from the state before, so the comparison also fails if copyWith
    // drops the tips or the load bookkeeping.
    auto expected = s;
    expected.isRegenerating = true;
    EXPECT_EQ(next, expected);
}

TEST(CoursewareReducerTest, ResetReturnsEverythingToItsStart) {
    // The load statistic is sent once per video: only the reset may clear its flag.
    auto s = CourseState::initialState().copyWith({
        .panelState = CoursePanelState::content,
        .forceShowEntry = true,
        .isRegenerating = true,
        .isEditing = true,
        .errorTips = "课件不存在或已删除",
    });
    s.loadStartTime = 1700000000000;
    s.loadFinish = true;

    EXPECT_EQ(coursewareReducer(s, NotACoursewareAction{}), s);
    EXPECT_EQ(coursewareReducer(s, CourseResetAction{}), CourseState::initialState());
}

}  // namespace
}  // namespace pelk
