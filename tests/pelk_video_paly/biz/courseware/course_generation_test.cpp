/*
 * Drives the courseware actions against a fake cloud, shell and clock, then checks the panel
 * state, the requests and the statistics they leave. A support record put into the shared store
 * decides what an opening or a submission may do; from there an action can lead to a result fetch
 * and, while the task is generating, to a timed poll. The store and the recorded events outlive a
 * table row, so tables reset the course state or compare with counts taken beforehand. The last
 * fixture changes the video while work is pending and checks that the new video's state stays
 * untouched.
 */
#include <gtest/gtest.h>

#include "pelk_video_paly/biz/common/show_strong_toast.h"
#include "pelk_video_paly/biz/courseware/course_stat.h"
#include "pelk_video_paly/store/window_actions.h"
#include "tests/pelk_video_paly/biz/courseware/course_env.h"

namespace pelk {
namespace course_generation_test {

using fake_cloud::HttpAnswer;
using toolkit::Json;

constexpr const char* kSubmit = "/ai/courseware/submit";
constexpr const char* kResult = "/ai/courseware/result";

// An empty msg leaves the key out of the body altogether, so the panel has to fall back on its own
// text; the 400 makes the HTTP status an error as well as the code.
HttpAnswer refusal(int code, const std::string& msg = "") {
    Json body{{"code", code}};
    if (!msg.empty()) body["msg"] = msg;
    return HttpAnswer::json(body.dump(), 400);
}

class CourseOpenTabTest : public testenv::CoursewareTest {};

TEST_F(CourseOpenTabTest, TheFirstOpeningChoosesWhatTheTabShows) {
    struct Case {
        const char* name;
        std::optional<CourseSupport> support;
        CoursePanelState state;
    };
    // A record that permits submission but has no task leads to a guide, and the allowance picks
    // which one: support() gives generateGuide, support(true, false) gives payGuide.
    const Case cases[] = {
        {"no support record", std::nullopt, CoursePanelState::notSupport},
        {"no submit", support(false), CoursePanelState::notSupport},
        {"no task", support(), CoursePanelState::generateGuide},
        {"no task and no allowance", support(true, false), CoursePanelState::payGuide},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Opening an already filled panel changes nothing, as the next test shows, so without this
        // reset the later rows could keep the first row's state.
        resetVideoCourseState();
        store().dispatch(CourseUpdateAction{.support = c.support});
        env.dispatch(checkOpenPanelCourse());
        EXPECT_EQ(slice().panelState, c.state);
        EXPECT_EQ(store().state().window.style, WindowStyle::panel);
        EXPECT_EQ(store().state().window.panelState, PanelState::course);
    }
    const auto loads = events("ai_ppt_loading_result");
    ASSERT_EQ(loads.size(), 2u) << "once per reset, for the two not supported";
    EXPECT_EQ(loads[0]["content_type"], "0");
    EXPECT_EQ(loads[0]["loading_status"], 4);
    EXPECT_EQ(loads[0]["loading_result"], "fail");
    EXPECT_EQ(loads[0]["error_msg"], "submit_support_false");
    EXPECT_EQ(loads[0]["c"], "ai_ppt");
    EXPECT_TRUE(env.aiRequests(kResult).empty());
}

TEST_F(CourseOpenTabTest, AnExistingTaskIsFetchedOnceAndReopeningChangesNothing) {
    store().dispatch(UpdateFileInfoAction{.fid = "drive_v4"});
    store().dispatch(CourseUpdateAction{.support = support(true, true, "course_v4")});
    env.dispatch(checkOpenPanelCourse());
    ASSERT_EQ(env.aiRequests(kResult).size(), 1u);
    EXPECT_EQ(env.aiRequests(kResult)[0].queryValue("task_id"), "course_v4");
    EXPECT_EQ(slice().panelState, CoursePanelState::content);
    ASSERT_TRUE(slice().data && slice().data->detail);
    EXPECT_EQ(slice().data->detail->detailList.size(), 3u);
    const auto loads = events("ai_ppt_loading_result");
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0]["loading_result"], "success");
    EXPECT_EQ(loads[0]["content_type"], "1");
    EXPECT_EQ(loads[0]["task_id"], "course_v4");

    const auto before = store().state().course;
    env.dispatch(checkOpenPanelCourse());
    EXPECT_EQ(store().state().course, before);
    EXPECT_EQ(env.aiRequests(kResult).size(), 1u);

    // Regenerating reports no second load result for the video.
    env.dispatch(regenerateCourse());
    EXPECT_EQ(env.aiRequests("/ai/courseware/initail").size(), 1u);
    EXPECT_EQ(slice().panelState, CoursePanelState::generating);
    EXPECT_TRUE(slice().isRegenerating);
    // The bound keeps a task that never ends from looping forever, and the state check leaves
    // early once the content arrives. Each turn advances one gap, enough for the armed poll to
    // fire.
    for (int i = 0; i < service->pollsToFinish && slice().panelState == CoursePanelState::generating; ++i)
        advanceAndSettle(service->gapMs);
    EXPECT_EQ(slice().panelState, CoursePanelState::content);
    EXPECT_FALSE(slice().isRegenerating);
    EXPECT_EQ(events("ai_ppt_loading_result").size(), 1u);
    EXPECT_EQ(env.stats("fact.click", "ai_ppt_regeneration").size(), 1u);
}

TEST_F(CourseOpenTabTest, AWindowOpenedOnACoursewareShowsItsTab) {
    store().dispatch(UpdateFileInfoAction{.fid = "drive_v4"});
    env.dispatch(checkCourseSupport("drive_v4", "course_v4"));
    EXPECT_TRUE(slice().forceShowEntry);
    EXPECT_EQ(store().state().window.style, WindowStyle::panel);
    EXPECT_EQ(store().state().window.panelState, PanelState::course);
    EXPECT_NE(slice().panelState, CoursePanelState::init);
    EXPECT_EQ(env.stats("fact.click", "tabbar_switch").at(0)["to"], "ppt");
}

TEST_F(CourseOpenTabTest, TheAIButtonShowsATabTheCheckDidNotOffer) {
    struct Case {
        const char* name;
        std::optional<CourseSupport> support;
        bool forced;
    };
    CourseSupport hidden = support();
    hidden.entrySupport = false;
    const Case cases[] = {
        {"no record", std::nullopt, true}, {"not offered", hidden, true}, {"offered", support(), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resetVideoCourseState();
        store().dispatch(CourseUpdateAction{.support = c.support});
        // Events pile up over the rows, hence the count beforehand. For "no record" the two
        // presses add 1: the first sets forceShowEntry and reports the exposure, the second finds
        // the tab already forced. For "offered" they add 0.
        const auto before = env.stats("fact.exposure", "tabbar_ai_ppt").size();
        env.dispatch(forceOpenCourseEntry());
        env.dispatch(forceOpenCourseEntry());
        EXPECT_EQ(slice().forceShowEntry, c.forced);
        EXPECT_EQ(env.stats("fact.exposure", "tabbar_ai_ppt").size() - before, c.forced ? 1u : 0u)
            << "once, however often the button is pressed";
    }
}

class CourseGenerationTest : public testenv::CoursewareTest {
protected:
    CourseGenerationTest() { store().dispatch(CourseUpdateAction{.support = support()}); }
};

TEST_F(CourseGenerationTest, AGeneratingTaskIsFetchedAgainAfterItsGapUntilItEnds) {
    env.dispatch(submitCourse());
    const auto submits = env.aiRequests(kSubmit);
    ASSERT_EQ(submits.size(), 1u);
    EXPECT_EQ(bodyOf(submits[0]).dump(), (Json{{"video_fid", "v1"}, {"user_right", "svip"}}).dump());
    const auto generated = events("ai_ppt_generation_result");
    ASSERT_EQ(generated.size(), 1u);
    EXPECT_EQ(generated[0]["d"], "generation_result");
    EXPECT_EQ(generated[0]["task_status"], 1);
    EXPECT_EQ(slice().panelState, CoursePanelState::generating);
    ASSERT_TRUE(isCoursePollingArmed());
    ASSERT_EQ(env.aiRequests(kResult).size(), 1u);
    const auto firstAt = env.aiRequests(kResult)[0].atMs;

    advanceAndSettle(service->gapMs);
    ASSERT_EQ(env.aiRequests(kResult).size(), 2u);
    // Arrival times at the fake service show the spacing: the second fetch comes 3000 ms after the
    // first, and since it brings the finished courseware no further poll is armed.
    EXPECT_EQ(env.aiRequests(kResult)[1].atMs - firstAt, 3000);
    EXPECT_EQ(slice().panelState, CoursePanelState::content);
    EXPECT_FALSE(isCoursePollingArmed());
    EXPECT_EQ(events("ai_ppt_loading_result").size(), 1u);
}

TEST_F(CourseGenerationTest, WithoutAGapAGeneratingTaskIsNotPolled) {
    service->gapMs = 0;
    env.dispatch(submitCourse());
    EXPECT_EQ(slice().panelState, CoursePanelState::generating);
    EXPECT_FALSE(isCoursePollingArmed());
    // Sixty seconds is twenty times the 3000 ms seen in the test above, so a timer armed despite
    // the gap of 0 would show up as a second request.
    testenv::clock().advance(60000);
    EXPECT_EQ(env.aiRequests(kResult).size(), 1u);
}

TEST_F(CourseGenerationTest, AFullDriveOpensThePurchasePageOnlyAfterTheUsersOwnRequest) {
    // With pollsToFinish at 0 the task has already ended when its result is first asked for, so
    // the rows reach taskError without a clock step.
    service->failCode = 95009;
    service->pollsToFinish = 0;
    struct Case {
        const char* member;
        std::optional<Json> pay;
    };
    // The purchase request depends on the member: NORMAL sends it without a hopeTab, SUPER_VIP
    // with zvip, and Z_VIP sends none. Panel state and text are the same for all three.
    const Case cases[] = {
        {"NORMAL", Json{{"name", "openPay"}, {"entry", "aiplayer_ppt_space"}}},
        {"SUPER_VIP", Json{{"name", "openPay"}, {"entry", "aiplayer_ppt_space"}, {"hopeTab", "zvip"}}},
        {"Z_VIP", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.member);
        setMember(c.member);
        const auto before = env.payRequests();
        env.dispatch(submitCourse());
        EXPECT_EQ(slice().panelState, CoursePanelState::taskError);
        EXPECT_EQ(slice().errorTips, "课件提取失败，网盘空间不足");
        env.expectPayRequest(before, c.pay);
    }
    // The same answer when the tab opens on the existing task.
    setMember("NORMAL");
    resetVideoCourseState();
    store().dispatch(CourseUpdateAction{.support = support(true, true, "course_task_v1")});
    // NORMAL is a member whose submission did send a purchase request above, so an unchanged count
    // here comes from the way the failure was reached and not from the membership.
    const auto before = env.shell.requests("sys.evokeMainWindow").size();
    env.dispatch(checkOpenPanelCourse());
    EXPECT_EQ(slice().panelState, CoursePanelState::taskError);
    EXPECT_EQ(slice().errorTips, "课件提取失败，网盘空间不足");
    EXPECT_EQ(env.shell.requests("sys.evokeMainWindow").size(), before);
}

TEST_F(CourseGenerationTest, TheServicesRefusalsEndInTheirPanelStates) {
    struct Case {
        const char* name;
        const char* member;
        std::optional<HttpAnswer> reply;  // none: no connection
        CoursePanelState state;
        std::optional<std::string> tips;
        std::optional<std::string> toastText;
        std::optional<Json> pay;
    };
    // 100205 shows the service's own message, 100206 without one a fixed text. 100105 in a plain
    // answer is still a refusal, so the code in the body decides and not the HTTP status; its
    // message "x" is not shown. For 100303 the member decides: Z_VIP gets a toast and payGuide,
    // the others a purchase request and paying.
    const Case cases[] = {
        {"video gone", "NORMAL", refusal(100104), CoursePanelState::taskError,
         "课件提取失败，视频不存在或已删除", std::nullopt, std::nullopt},
        {"courseware gone", "NORMAL", refusal(100105), CoursePanelState::taskError, "课件不存在或已删除",
         std::nullopt, std::nullopt},
        {"not supported with a message", "NORMAL", refusal(100205, "太短了"), CoursePanelState::notSupport,
         "太短了", std::nullopt, std::nullopt},
        {"not supported", "NORMAL", refusal(100206), CoursePanelState::notSupport,
         "当前视频暂时不支持生成课件", std::nullopt, std::nullopt},
        {"allowance used up", "NORMAL", refusal(100303), CoursePanelState::paying, std::nullopt, std::nullopt,
         Json{{"name", "openPay"}, {"entry", "aiplayer_ppt_times"}}},
        {"allowance used up for SVIP", "SUPER_VIP", refusal(100303), CoursePanelState::paying, std::nullopt,
         std::nullopt, Json{{"name", "openPay"}, {"entry", "aiplayer_ppt_times"}, {"hopeTab", "zvip"}}},
        {"allowance used up for SVIP+", "Z_VIP", refusal(100303), CoursePanelState::payGuide, std::nullopt,
         "本月课件提取次数已达上限", std::nullopt},
        {"allowance used up for SVIP+ with a message", "Z_VIP", refusal(100303, "用完了"),
         CoursePanelState::payGuide, std::nullopt, "用完了", std::nullopt},
        {"another code", "NORMAL", refusal(7), CoursePanelState::taskError, "课件提取失败", std::nullopt,
         std::nullopt},
        {"refused without an error status", "NORMAL", HttpAnswer::json(R"({"code":100105,"msg":"x"})"),
         CoursePanelState::taskError, "课件不存在或已删除", std::nullopt, std::nullopt},
        {"offline", "NORMAL", std::nullopt, CoursePanelState::notNetwork, std::nullopt, std::nullopt,
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resetVideoCourseState();
        store().dispatch(CourseUpdateAction{.support = support()});
        setMember(c.member);
        env.connection->result =
            c.reply ? toolkit::ConnectivityResult::wifi : toolkit::ConnectivityResult::none;
        env.cloud.answerOrDrop("POST", kSubmit, c.reply);
        const auto paysBefore = env.payRequests();
        env.dispatch(submitCourse());
        EXPECT_EQ(slice().panelState, c.state);
        // A row without tips does not look at them, unlike the toast and the purchase request,
        // whose empty values are handed to the checks below too.
        if (c.tips) {
            EXPECT_EQ(slice().errorTips, *c.tips);
        }
        testenv::expectFailToast(c.toastText);
        env.expectPayRequest(paysBefore, c.pay);
        const auto load = events("ai_ppt_loading_result").back();
        EXPECT_EQ(load["loading_status"], 100);
        if (!c.reply) {
            EXPECT_EQ(load["error_code"], "-1");
            EXPECT_EQ(load["error_msg"], "网络异常");
        }
        EXPECT_TRUE(env.aiRequests(kResult).empty());
        clearToast();
    }
}

TEST_F(CourseGenerationTest, RetryAsksAgainForTheTaskOrSubmitsWithoutOne) {
    // No poll between the two: the task stays generating.
    service->gapMs = 0;
    env.dispatch(retryCourse());
    ASSERT_EQ(env.aiRequests(kSubmit).size(), 1u) << "no task yet";
    // The first call found no task and submitted, which stored course_task_v1; with a task id
    // known, the same action now goes to the retry path and sends that id.
    env.dispatch(retryCourse());
    const auto retries = env.aiRequests("/ai/courseware/retry");
    ASSERT_EQ(retries.size(), 1u);
    EXPECT_EQ(bodyOf(retries[0]).dump(), (Json{{"video_fid", "v1"}, {"task_id", "course_task_v1"}}).dump());
    EXPECT_EQ(slice().panelState, CoursePanelState::generating);
}

TEST(CourseStatTest, TheVideosArgumentsWinOverExtrasOfTheSameKey) {
    testenv::FeatureCheckEnv env;
    // Keys are layered and later ones win: c and d first, then the extras, then the video's
    // arguments. So the extra d replaces the default, while the extra file_id is itself replaced.
    courseStatClick("export", {{"export_format", "pdf"}, {"file_id", "mine"}, {"d", "mine"}});
    const auto sent = env.stats("fact.click", "ai_ppt_export").at(0);
    EXPECT_EQ(sent["c"], "ai_ppt");
    EXPECT_EQ(sent["d"], "mine") << "extras come after c and d";
    EXPECT_EQ(sent["export_format"], "pdf");
    EXPECT_EQ(sent["file_id"], videoManager().statBizArgs()["file_id"]);
    // Rules out that the video's own id happens to be "mine", in which case the line above would
    // hold whichever side won.
    EXPECT_NE(sent["file_id"], "mine");
}

class CourseVideoSwitchTest : public testenv::CoursewareTest {
protected:
    // Leaves the panel, puts the new fid in the store and only then resets the per-file features,
    // waiting until that reset is done, so that callers see the state cleaned for v2.
    void switchVideo() {
        store().dispatch(UpdateWindowStateAction{.style = WindowStyle::normal});
        store().dispatch(UpdateFileInfoAction{.fid = "v2"});
        testenv::waitFor(videoManager().resetFileFeatureStates());
    }
};

TEST_F(CourseVideoSwitchTest, WorkHeldAcrossTheSwitchLeavesTheNewVideoAlone) {
    struct Case {
        const char* name;
        std::string method;
        std::string path;
        std::function<toolkit::Task<void>()> start;
    };
    // Each row needs a path of its own: the wait below ends as soon as the path has a request, and
    // nothing here clears the requests of earlier rows.
    const std::vector<Case> cases = {
        {"support check", "GET", "/ai/check", [] { return store().dispatch(checkCourseSupport("v1", "c")); }},
        {"submit", "POST", kSubmit, [] { return store().dispatch(submitCourse()); }},
        {"result", "GET", kResult, [] { return store().dispatch(checkOpenPanelCourse()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store().dispatch(UpdateFileInfoAction{.fid = "v1"});
        resetVideoCourseState();
        store().dispatch(CourseUpdateAction{.support = support(true, true, "course_task_v1")});
        // The hold comes before the start; otherwise the answer could arrive before the switch and
        // nothing would be pending.
        env.cloud.server.hold(c.method, c.path);
        auto outcome = probe::observe(c.start());
        // The switch must wait until the request is really out. A task that ends without sending
        // one also stops the wait, so such a row does not sit out the whole limit.
        testenv::detail::settleOnRealEvents(
            [&] { return !env.cloud.server.requestsTo(c.path).empty() || outcome->done; }, 2000);
        switchVideo();
        // Taken after the switch and before the release, so a difference found later comes from
        // the work that was held.
        const auto cleaned = store().state().course;
        env.cloud.server.release(c.method, c.path);
        testenv::continueOnCloud(outcome);
        env.shell.answerAll();
        EXPECT_EQ(store().state().course, cleaned);
        EXPECT_EQ(slice().panelState, CoursePanelState::init);
        EXPECT_FALSE(slice().support);
        EXPECT_FALSE(isCoursePollingArmed());
    }
}

TEST_F(CourseVideoSwitchTest, TheSwitchStopsTheGenerationPoll) {
    store().dispatch(CourseUpdateAction{.support = support()});
    env.dispatch(submitCourse());
    // Asserted first, since a poll that was never armed would let the check after the switch pass
    // for nothing.
    ASSERT_TRUE(isCoursePollingArmed());
    switchVideo();
    EXPECT_FALSE(isCoursePollingArmed());
    EXPECT_FALSE(slice().data);
}

}  // namespace course_generation_test
}  // namespace pelk
