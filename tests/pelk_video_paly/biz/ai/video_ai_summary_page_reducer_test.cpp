/*
 * Feeds actions to the reducer and compares the returned slice with the one put in. An ordinary
 * update changes the fields it carries and keeps the rest, while a clean update also drops the
 * held manuscript and the view models it does not carry. The other tests cover what is derived
 * from a slice, namely the task list, the allowances and the free limit, and the ready-made page
 * errors.
 */
#include "pelk_video_paly/biz/ai/video_ai_summary_page_reducer.h"

#include <gtest/gtest.h>

#include "pelk_video_paly/biz/ai/video_ai_summary_page_actions.h"

namespace pelk {
namespace {

using toolkit::Json;

// An action type the reducer has no handling for, used to show that a foreign action passes
// through without effect.
struct NotAAIAction {};

// A slice after a check reply, with every field off its default.
class AIReducerTest : public ::testing::Test {
protected:
    // Declared before the slice because members are initialised in declaration order and the slice
    // copies this value. The allowances 20 and 100 differ from the 200 and 1000 that apply before
    // a reply, so a fallback cannot be mistaken for them.
    Json manuscript = {{"user_right", "svip"}, {"right_product_detail", {{"svip", 20}, {"zvip", 100}}}};
    // The tasks stay empty: the tests tell them apart by pointer, so their content does not
    // matter.
    std::shared_ptr<const AIFullTextTask> transcript = std::make_shared<const AIFullTextTask>();
    std::shared_ptr<const AIFullTextAbstractTask> abstract = std::make_shared<const AIFullTextAbstractTask>();
    std::shared_ptr<const AISectionSummaryTask> chapters = std::make_shared<const AISectionSummaryTask>();
    std::shared_ptr<const AIMindTask> mind = std::make_shared<const AIMindTask>();
    VideoAISummaryPageState checked{
        .pageStatus = AISummaryPageStatus::success,
        .pageErr = AIPageErr::netErr(),
        .vmFullText = VMFullText{transcript},
        .vmFullTextAbstract = VMFullTextAbstract{abstract},
        .vmSectionSummary = VMSectionSummary{chapters, mind},
        .forceShowEntry = true,
        .isGrant = true,
        .manuscript = manuscript,
    };
};

TEST_F(AIReducerTest, StartsIdleWithNothingHeld) {
    const auto s = VideoAISummaryPageState::initialState();
    EXPECT_EQ(s.pageStatus, AISummaryPageStatus::idle);
    EXPECT_FALSE(s.pageErr);
    EXPECT_FALSE(s.forceShowEntry);
    EXPECT_FALSE(s.isGrant);
    EXPECT_FALSE(s.manuscript);
    EXPECT_FALSE(s.vmFullText);
    EXPECT_FALSE(s.vmSectionSummary);
}

TEST_F(AIReducerTest, StatusUpdateKeepsEverythingElse) {
    const auto s = aiReducer(checked, AISummaryUpdateAction{.pageStatus = AISummaryPageStatus::generating});
    // Comparing whole slices makes the test fail for any compared field the reducer touches by
    // mistake, without naming the fields here.
    auto expected = checked;
    expected.pageStatus = AISummaryPageStatus::generating;
    EXPECT_EQ(s, expected);
}

TEST_F(AIReducerTest, CleanDropsTheVideosResultsButNotTheUsers) {
    // The reset of a video change.
    const auto s = aiReducer(checked, AISummaryUpdateAction{
                                          .pageStatus = AISummaryPageStatus::idle,
                                          .forceShowEntry = false,
                                          .clean = true,
                                      });
    EXPECT_EQ(s.pageStatus, AISummaryPageStatus::idle);
    // False because the action carries it, not because of the clean; the grant and the error below
    // are not in the action and so survive.
    EXPECT_FALSE(s.forceShowEntry);
    EXPECT_FALSE(s.manuscript);
    EXPECT_FALSE(s.vmFullText);
    EXPECT_FALSE(s.vmFullTextAbstract);
    EXPECT_FALSE(s.vmSectionSummary);
    EXPECT_FALSE(s.hasResult());
    EXPECT_TRUE(s.isGrant);
    EXPECT_EQ(s.pageErr, AIPageErr::netErr());
}

TEST_F(AIReducerTest, CleanSetsTheViewModelsToExactlyTheActionsOnes) {
    const auto other = std::make_shared<const AIFullTextTask>();
    // With the clean flag the transcript is replaced by the one carried, and the two view models
    // missing from the action become empty instead of keeping their old values.
    const auto s = aiReducer(checked, AISummaryUpdateAction{.vmFullText = VMFullText{other}, .clean = true});
    EXPECT_EQ(s.vmFullText, VMFullText{other});
    EXPECT_FALSE(s.vmFullTextAbstract);
    EXPECT_FALSE(s.vmSectionSummary);
}

TEST_F(AIReducerTest, AnUpdateReplacesOnlyTheViewModelsItCarries) {
    const auto other = std::make_shared<const AIMindTask>();
    // The reducer swaps a view model as a whole, so the merge happens beforehand: copyWith keeps
    // the chapters for the nullopt and takes the new mind map.
    const auto s = aiReducer(
        checked,
        AISummaryUpdateAction{.vmSectionSummary = checked.vmSectionSummary->copyWith(std::nullopt, other)});
    EXPECT_EQ(s.vmSectionSummary->model, chapters);
    EXPECT_EQ(s.vmSectionSummary->mind, other);
    EXPECT_EQ(s.vmFullText, checked.vmFullText);
    EXPECT_EQ(s.vmFullTextAbstract, checked.vmFullTextAbstract);
}

TEST_F(AIReducerTest, TasksListAbstractChaptersMindMapAndTranscriptInThatOrder) {
    const auto tasks = checked.tasks();
    EXPECT_EQ(tasks[0], abstract);
    EXPECT_EQ(tasks[1], chapters);
    EXPECT_EQ(tasks[2], mind);
    EXPECT_EQ(tasks[3], transcript);
    // A missing task leaves a null in its place, so the mind map stays at index 2 even when it is
    // the sole one held, and that one task is enough for a result.
    const VideoAISummaryPageState onlyMind{.vmSectionSummary = VMSectionSummary{nullptr, mind}};
    EXPECT_EQ(onlyMind.tasks()[0], nullptr);
    EXPECT_EQ(onlyMind.tasks()[2], mind);
    EXPECT_TRUE(onlyMind.hasResult());
    EXPECT_FALSE(VideoAISummaryPageState{}.hasResult());
}

// View models compare by the task they hold, never by walking its content.
TEST_F(AIReducerTest, ViewModelsCompareByTheirTask) {
    auto copy = std::make_shared<const AIFullTextTask>(*transcript);
    EXPECT_NE(VMFullText{copy}, VMFullText{transcript});
    EXPECT_EQ(VMFullText{transcript}, VMFullText{transcript});
}

TEST_F(AIReducerTest, CleanDropsEvenAManuscriptItCarries) {
    // The manuscript is treated differently from the view models here: a clean update keeps a view
    // model it carries but discards a manuscript.
    const auto s = aiReducer(checked, AISummaryUpdateAction{.manuscript = manuscript, .clean = true});
    EXPECT_FALSE(s.manuscript);
}

TEST_F(AIReducerTest, OtherActionsLeaveTheSliceAlone) {
    EXPECT_EQ(aiReducer(checked, NotAAIAction{}), checked);
}

TEST_F(AIReducerTest, AllowancesFromTheManuscript) {
    struct Case {
        const char* name;
        std::optional<Json> manuscript;
        std::int64_t svip, zvip;
        bool freeLimit;
    };
    // No reply and a reply without usable detail are separate cases: the first gives the usual 200
    // and 1000, the second gives 0 and 0. The free limit needs an exact, case-sensitive match of
    // the right.
    const Case cases[] = {
        {"before any reply", std::nullopt, 200, 1000, false},
        {"reply without detail", Json{{"user_right", "free_limit"}}, 0, 0, true},
        {"reply with detail", manuscript, 20, 100, false},
        {"right differs in case only", Json{{"user_right", "Free_Limit"}}, 0, 0, false},
        {"detail that is not a map", Json{{"right_product_detail", "x"}}, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const VideoAISummaryPageState s{.manuscript = c.manuscript};
        EXPECT_EQ(s.svipCount(), c.svip);
        EXPECT_EQ(s.zvipCount(), c.zvip);
        EXPECT_EQ(s.isFreeLimit(), c.freeLimit);
    }
}

TEST(AIPageErrTest, Constructors) {
    struct Case {
        const char* name;
        AIPageErr err;
        std::string msg;
        AIPageErrCode code;
        bool canRetry;
    };
    // An empty refusal message does not give an empty refusal: it turns into the default error, so
    // the code changes and retrying becomes possible, unlike a refusal with a message.
    const Case cases[] = {
        {"default", AIPageErr::defaultErr(), "生成总结失败", AIPageErrCode::docDefaultErr, true},
        {"network", AIPageErr::netErr(), "AI服务需联网才能使用，请检查网络状况", AIPageErrCode::networkErr,
         true},
        {"service refusal", AIPageErr::bizErr("次数已用完"), "次数已用完", AIPageErrCode::bizErr, false},
        {"refusal without message", AIPageErr::bizErr(""), "生成总结失败", AIPageErrCode::docDefaultErr,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.err.msg, c.msg);
        EXPECT_EQ(c.err.code, c.code);
        EXPECT_EQ(c.err.canRetry, c.canRetry);
    }
}

}  // namespace
}  // namespace pelk
