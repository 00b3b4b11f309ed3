/*
 * Runs the AI summary's store logic and flows against an in-process fake service, so a test can
 * play out opening, submitting and polling without a network. Members are built in declaration
 * order: the environment, the routes on its server, monitoring, the record collector, then the
 * store subscription; the constructor body installs the flows last. A test prepares the store with
 * the static helpers, moves the clock with advanceToPoll, and then reads the requests, monitoring
 * records and toast that resulted.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fake_cloud/ai_routes.h"
#include "high_available/performance.h"
#include "pelk_video_paly/biz/ai/ai_doc_polling.h"
#include "pelk_video_paly/biz/ai/ai_summary_doc_flows.h"
#include "pelk_video_paly/biz/common/toast.h"
#include "pelk_video_paly/brel/brel_code.h"
#include "pelk_video_paly/store/user_actions.h"
#include "pelk_video_paly/store/window_actions.h"
#include "tests/pelk_video_paly/biz/feature_check_env.h"
#include "tests/pelk_video_paly/support/custom_records.h"
#include "tests/support/test_env.h"
#include "toolkit/json/json_parse.h"

namespace testenv {

// The AI summary against the fake AI service with the tab's real flows in place.
class AISummaryTest : public ::testing::Test {
protected:
    FeatureCheckEnv env;
    std::shared_ptr<fake_cloud::AISummaryTasks> service =
        fake_cloud::installAIRoutes(env.cloud.server, FAKE_CLOUD_FIXTURES);
    // The comma expression makes init run as part of member initialisation, after the service
    // exists and before records is constructed; the flag's value carries no information.
    bool monitorUp = (ha::Performance::instance().init({}), true);
    CustomRecords records;
    int changes = 0;
    // The callback writes to changes, so that counter must stay declared above the subscription.
    toolkit::Subscription watch = pelk::store().onChange([this](const pelk::AppState&) { ++changes; });
    std::vector<std::string> uncaught;

    AISummaryTest() { pelk::installAISummaryFlows(); }
    ~AISummaryTest() override {
        // The pending poll is cancelled while the flows are still installed, and only then are
        // they taken away.
        pelk::cancelAIDocPolling();
        pelk::setAISummaryFlows(nullptr);
    }

    static const pelk::VideoAISummaryPageState& slice() { return pelk::store().state().aiSummary; }

    static void openDocTab(bool open = true) {
        pelk::store().dispatch(pelk::UpdateWindowStateAction{
            .style = pelk::WindowStyle::panel,
            .panelState = open ? pelk::PanelState::document : pelk::PanelState::series});
    }
    static void setMember(const std::string& memberType) {
        pelk::store().dispatch(pelk::UpdateUserInfoAction{
            .isLogin = true, .memberInfo = toolkit::Json{{"member_type", memberType}}});
    }

    // Moves the clock by `ms` and lets the poll that falls due come back and be taken in.
    void advanceToPoll(std::int64_t ms) {
        // Read before the clock moves, so a change made inside advance itself also ends the wait.
        const int before = changes;
        clock().advance(ms);
        detail::settleOnRealEvents(
            [&] {
                // Errors are drained on each check and kept in uncaught, which is not cleared
                // here; one left from an earlier call ends the wait at once.
                for (auto& e : takeUncaughtErrors()) uncaught.push_back(e);
                return changes > before || !uncaught.empty();
            },
            10000);
    }

    std::vector<fake_cloud::HttpRequest> results() const { return env.aiRequests("/ai/manuscript/result"); }
    static std::vector<std::string> idsOf(const fake_cloud::HttpRequest& request) {
        // A missing or empty parameter gives an empty list. For "a,b" the first pass takes "a" and
        // sets from to 2, and the second finds no comma, takes "b" and stops.
        const auto text = request.queryValue("task_ids").value_or("");
        std::vector<std::string> out;
        std::size_t from = 0;
        while (!text.empty()) {
            const auto comma = text.find(',', from);
            out.push_back(text.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
            if (comma == std::string::npos) break;
            from = comma + 1;
        }
        return out;
    }
    static toolkit::Json bodyOf(const fake_cloud::HttpRequest& request) {
        return toolkit::parseJson(request.body.toStdString());
    }

    // Business monitoring records of the AI summary.
    std::vector<ha::CustomUploadData> aiDocRecords() const {
        std::vector<ha::CustomUploadData> out;
        for (const auto& record : records.records)
            if (record.category == pelk::MolvexExt::codeValue(pelk::BrelCode::aiDoc)) out.push_back(record);
        return out;
    }

    static std::optional<pelk::ToastMessage> toast() { return pelk::Toast::instance().current(); }
};

// A task object as the service lists it.
inline toolkit::Json aiTask(const std::string& id, int type, int status, std::int64_t gap = 0) {
    return {{"task_id", id}, {"task_type", type}, {"status", status}, {"tq_gap", gap}, {"msg", ""}};
}

inline fake_cloud::HttpAnswer aiTasksReply(const toolkit::Json& tasks,
                                           const toolkit::Json& extra = toolkit::Json::object()) {
    toolkit::Json data = extra;
    // Assigned after extra is copied, so a task_list inside extra is overwritten, while its other
    // keys end up beside the list in data.
    data["task_list"] = tasks;
    return fake_cloud::HttpAnswer::json(toolkit::Json{{"code", 0}, {"msg", "ok"}, {"data", data}}.dump());
}

}  // namespace testenv
