/*
 * Drives checkCourseSupport against a scripted HTTP server and checks the request it sends, the
 * record it leaves in the course slice and the statistics it reports. The fixture swaps in a
 * recording flows object, so opening the tab is counted instead of carried out. A case that needs
 * a particular reply scripts it before dispatching; the first one takes the environment's standing
 * answer. State set earlier, such as the current panel or the remote switch, has to be in place
 * before the dispatch that reads it.
 */
#include <gtest/gtest.h>

#include "pelk_video_paly/biz/courseware/course_actions.h"
#include "pelk_video_paly/biz/courseware/course_flows.h"
#include "pelk_video_paly/biz/courseware/course_thunks.h"
#include "pelk_video_paly/config/cms_service.h"
#include "pelk_video_paly/store/window_actions.h"
#include "tests/pelk_video_paly/biz/feature_check_env.h"

namespace pelk {
namespace course_support_check_test {

using fake_cloud::HttpAnswer;
using toolkit::Json;

constexpr const char* kCheckPath = "/ai/check";

class RecordingCoursewareFlows : public CoursewareFlows {
public:
    // Stays 0 both when nothing is opened and when the opening comes before the answer is stored,
    // so an expected 1 proves the order as well as the call.
    int opened = 0;
    toolkit::Task<void> checkOpenPanelCourse(AppStore& store) override {
        // The tab opens with the check's answer already in the slice.
        if (store.state().course.support) ++opened;
        co_return;
    }
};

class CourseSupportCheckTest : public ::testing::Test {
protected:
    testenv::FeatureCheckEnv env;
    std::shared_ptr<RecordingCoursewareFlows> flows = std::make_shared<RecordingCoursewareFlows>();

    // The registration lives outside the fixture, so the destructor takes it back; otherwise the
    // recorder would stay registered after its case.
    CourseSupportCheckTest() { setCoursewareFlows(flows); }
    ~CourseSupportCheckTest() override { setCoursewareFlows(nullptr); }

    const CourseState& slice() const { return store().state().course; }
};

TEST_F(CourseSupportCheckTest, TheAnswerIsKeptAndAnOfferedTabIsExposed) {
    env.dispatch(checkCourseSupport("v1", ""));

    const auto requests = env.aiRequests(kCheckPath);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].queryValue("video_fid"), "v1");
    EXPECT_EQ(requests[0].queryValue("fetch_ai_course"), "1");
    EXPECT_EQ(requests[0].queryValue("entry"), "video_player");
    // The id's value is left open; its presence is what counts.
    EXPECT_TRUE(requests[0].queryValue("req_id"));
    ASSERT_TRUE(slice().support);
    EXPECT_TRUE(slice().support->entrySupport);
    EXPECT_EQ(slice().support->userRight, "svip");
    EXPECT_EQ(slice().support->rightCount(false), 20);
    EXPECT_FALSE(slice().forceShowEntry);
    EXPECT_EQ(flows->opened, 0);
    EXPECT_TRUE(env.stats("fact.click", "tabbar_switch").empty());
    const auto exposures = env.stats("fact.exposure", "tabbar_ai_ppt");
    ASSERT_EQ(exposures.size(), 1u);
    EXPECT_EQ(exposures[0]["c"], "tabbar");
    EXPECT_EQ(exposures[0]["d"], "ai_ppt");
    EXPECT_EQ(exposures[0]["from"], "support");
    EXPECT_EQ(exposures[0]["is_collection"], "0");
}

TEST_F(CourseSupportCheckTest, WhatTheServiceSaysDecidesTheRecord) {
    struct Case {
        std::string name;
        HttpAnswer reply;
        // Whether a record is stored at all, as opposed to `entry`, which is what that record
        // says. A refusal is an answer and stores a record without an entry, while a failed
        // request stores none.
        bool decided;
        bool entry;
        std::optional<std::string> taskId;
    };
    const std::vector<Case> cases = {
        {"not offered", HttpAnswer::json(R"({"code":0,"data":{"courseware":{"entry_support":false}}})"), true,
         false, std::nullopt},
        {"a refusal offers nothing",
         HttpAnswer::json(R"({"code":100204,"data":{"courseware":{"entry_support":true}}})"), true, false,
         std::nullopt},
        {"an existing courseware",
         HttpAnswer::json(
             R"({"code":0,"data":{"courseware":{"entry_support":true,"task":{"task_id":"c1","status":2}}}})"),
         true, true, "c1"},
        {"an error status", HttpAnswer::json(R"({"code":500})", 500), false, false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the previous row's record. Without this, the error row would find the courseware
        // row's record still there.
        store().dispatch(CourseResetAction{});
        // Exposures pile up in the environment over the rows, so the count before the dispatch is
        // subtracted below.
        const auto exposuresBefore = env.stats("fact.exposure", "tabbar_ai_ppt").size();
        env.cloud.server.script("GET", kCheckPath, c.reply);
        env.dispatch(checkCourseSupport("v1", ""));
        ASSERT_EQ(slice().support.has_value(), c.decided);
        EXPECT_EQ(slice().supportEntry(), c.entry);
        if (slice().support) {
            EXPECT_EQ(slice().support->task ? std::optional(slice().support->task->taskId) : std::nullopt,
                      c.taskId);
        }
        EXPECT_EQ(env.stats("fact.exposure", "tabbar_ai_ppt").size() - exposuresBefore, c.entry ? 1u : 0u);
    }
}

// A window opened on a courseware shows the tab even where the check would not, and
// opens it.
TEST_F(CourseSupportCheckTest, AWindowOpenedOnACoursewareShowsAndOpensItsTab) {
    // The panel shown before the switch is what the click statistic reports as `cur`.
    store().dispatch(UpdateWindowStateAction{.panelState = PanelState::series});
    env.cloud.server.script("GET", kCheckPath,
                            HttpAnswer::json(R"({"code":0,"data":{"courseware":{"entry_support":false}}})"));
    env.dispatch(checkCourseSupport("v1", "course9"));

    // Set although the reply says entry_support is false: the courseware id passed in is enough.
    EXPECT_TRUE(slice().forceShowEntry);
    EXPECT_EQ(flows->opened, 1);
    const auto clicks = env.stats("fact.click", "tabbar_switch");
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(
        clicks[0],
        (Json{{"c", "tabbar"}, {"d", "switch"}, {"cur", "series"}, {"to", "ppt"}, {"switch_type", "file"}}));
    // The forced tab reports a click but no exposure, since the service did not offer the entry.
    EXPECT_TRUE(env.stats("fact.exposure", "tabbar_ai_ppt").empty());
}

TEST_F(CourseSupportCheckTest, TheRemoteSwitchTurnsTheCheckOff) {
    CMSService::shared().setData(
        {{"cloud_video_ai_course_enable", Json::array({{{"items", Json::array({{{"value", false}}})}}})}});
    env.dispatch(checkCourseSupport("v1", "course9"));

    // The request itself is held back. A courseware id, which forces the tab in the case above,
    // has no effect here.
    EXPECT_TRUE(env.aiRequests(kCheckPath).empty());
    EXPECT_FALSE(slice().support);
    EXPECT_FALSE(slice().forceShowEntry);
    EXPECT_EQ(flows->opened, 0);
}

}  // namespace course_support_check_test
}  // namespace pelk
