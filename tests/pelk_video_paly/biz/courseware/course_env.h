/*
 * Gives the courseware tests a fixture with a fake AI service, a recording window host and the
 * courseware flows installed. The store, the window manager, the flows and the toasts are global,
 * so what the constructor sets up is undone step by step in TearDown and the destructor. Tests
 * dispatch actions, move the clock with advanceAndSettle and read the outcome from the store, the
 * toast or the recorded requests.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fake_cloud/course_routes.h"
#include "pelk_video_paly/biz/common/toast.h"
#include "pelk_video_paly/biz/courseware/course_actions.h"
#include "pelk_video_paly/biz/courseware/course_flows.h"
#include "pelk_video_paly/biz/courseware/course_result.h"
#include "pelk_video_paly/biz/courseware/course_thunks.h"
#include "pelk_video_paly/store/user_actions.h"
#include "pelk_video_paly/store/video_actions.h"
#include "tests/pelk_video_paly/biz/feature_check_env.h"
#include "tests/support/test_env.h"
#include "tests/toolkit/window/recording_window_host.h"
#include "toolkit/json/json_parse.h"
#include "toolkit/window/window_manager.h"

namespace testenv {

// The courseware against the fake AI service, with the tab's own flows in place.
class CoursewareTest : public ::testing::Test {
protected:
    // Declared first because the routes below are installed into its server.
    FeatureCheckEnv env;
    // Shared with the routes, so a test can change its settings, such as exportGapMs, after they
    // are installed.
    std::shared_ptr<fake_cloud::CoursewareTasks> service =
        fake_cloud::installCoursewareRoutes(env.cloud.server, FAKE_CLOUD_FIXTURES);
    int changes = 0;
    // Declared after the counter and so destroyed before it, since its callback writes to the
    // counter.
    toolkit::Subscription watch = pelk::store().onChange([this](const pelk::AppState&) { ++changes; });

    CoursewareTest() {
        // Opening the tab widens the window.
        auto host = std::make_unique<RecordingWindowHost>();
        // Set before the host is handed over, because the move below leaves this pointer empty.
        host->screen = QRect(0, 0, 1440, 860);
        toolkit::windowManager().attach(std::move(host));
        pelk::installCoursewareFlows();
    }
    void TearDown() override {
        // The polls are stopped before the clock moves on; otherwise one falling due in those 10
        // seconds would still send its request.
        pelk::resetVideoCourseState();
        // Toasts a case left on screen go with their hiding timers.
        clock().advance(10000);
    }
    ~CoursewareTest() override {
        pelk::resetVideoCourseState();
        pelk::setCoursewareFlows(nullptr);
        // Disabling drops the current toast at once, and enabling lets the next test show its own.
        pelk::Toast::disable();
        pelk::Toast::enable();
    }

    static const pelk::CourseState& slice() { return pelk::store().state().course; }
    static void setMember(const std::string& memberType) {
        pelk::store().dispatch(pelk::UpdateUserInfoAction{
            .isLogin = true, .memberInfo = toolkit::Json{{"member_type", memberType}}});
    }
    // The check's record as the service would answer it.
    static pelk::CourseSupport support(bool submit = true, bool accessible = true,
                                       std::optional<std::string> taskId = std::nullopt) {
        pelk::CourseSupport s;
        s.entrySupport = true;
        s.submitSupport = submit;
        s.accessible = accessible;
        s.userRight = "svip";
        if (taskId) s.task = pelk::CourseTask{.taskId = *taskId, .status = 2};
        return s;
    }

    // Moves the clock by `ms` and lets the answer of what fell due be taken in.
    void advanceAndSettle(std::int64_t ms) {
        // Lets changes already waiting land first, so they are not taken for the answer that is
        // waited for below.
        clock().flush();
        const int before = changes;
        clock().advance(ms);
        // The first store change counts as the answer. Use this only when something due within the
        // span changes the store, or the wait lasts its full 10 seconds.
        detail::settleOnRealEvents([&] { return changes > before; }, 10000);
        clock().flush();
    }

    std::vector<toolkit::Json> events(const std::string& name) { return env.stats("fact.event", name); }
    static toolkit::Json bodyOf(const fake_cloud::HttpRequest& request) {
        return toolkit::parseJson(request.body.toStdString());
    }
    static std::optional<pelk::ToastMessage> toast() { return pelk::Toast::instance().current(); }
    // Lets real toast time pass, so other timers due in that span, such as polls, run as well.
    static void clearToast() { clock().advance(pelk::Toast::kDefaultLifetimeMs + 1000); }
};

}  // namespace testenv
