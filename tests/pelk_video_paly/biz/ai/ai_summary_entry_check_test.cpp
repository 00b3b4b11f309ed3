/*
 * Follows one entry check from the service's reply to what the user sees: the page status, the
 * agreement flag, the statistics, the page error and the toast. A case sets the fake server's
 * answer, dispatches checkAISummaryEntry and reads the aiSummary slice. The flows that would fetch
 * results or start polling are replaced by a recorder, so a case compares only which calls were
 * made. The flag given to the check tells one asked for by the user from the automatic one at
 * video start.
 */
#include "pelk_video_paly/biz/ai/ai_summary_entry_check.h"

#include <gtest/gtest.h>

#include "pelk_video_paly/biz/ai/ai_summary_flows.h"
#include "pelk_video_paly/biz/ai/video_ai_summary_page_actions.h"
#include "pelk_video_paly/biz/common/toast.h"
#include "pelk_video_paly/store/window_actions.h"
#include "pelk_video_paly/utils/common_util.h"
#include "pelk_video_paly/utils/tools.h"
#include "tests/pelk_video_paly/biz/feature_check_env.h"
#include "tests/support/test_env.h"

namespace pelk {
namespace ai_summary_entry_check_test {

using fake_cloud::HttpAnswer;
using toolkit::Json;

constexpr const char* kCheckPath = "/ai/check";

// Stands in for the real flows and writes each call as one line, such as "results v1 t1,t2" or
// "poll v1 first". Comparing the whole vector checks the kind, the arguments and the order of the
// calls at once.
class RecordingSummaryFlows : public AISummaryFlows {
public:
    std::vector<std::string> calls;
    toolkit::Task<void> fetchResults(AppStore&, std::vector<std::string> taskIds, std::string fid,
                                     std::int64_t) override {
        std::string ids;
        // The comma is added only once there is text, so t1 and t2 become "t1,t2" with none in
        // front.
        for (const auto& id : taskIds) ids += (ids.empty() ? "" : ",") + id;
        calls.push_back("results " + fid + " " + ids);
        // Makes the method a coroutine that ends without waiting for anything, as there are no
        // results to fetch.
        co_return;
    }
    void startPolling(AppStore&, std::string fid, std::int64_t, bool isFirstPolling) override {
        calls.push_back("poll " + fid + (isFirstPolling ? " first" : ""));
    }
};

// The status is passed as Json so that a case can send it as a number or as a string; "1" has to
// count as running just like 1.
Json task(const std::string& id, const Json& status) {
    return {{"task_id", id}, {"task_type", 101}, {"status", status}};
}

// The code is the one in the reply's body. A case can thus send a refusal inside a reply that
// succeeded as HTTP.
HttpAnswer checkReply(const Json& manuscript, const Json& grant = true, int code = 0) {
    return HttpAnswer::json(
        Json{{"code", code}, {"msg", "ok"}, {"data", {{"grant_status", grant}, {"manuscript", manuscript}}}}
            .dump());
}

Json offered(const Json& tasks, bool accessible = true) {
    return {
        {"entry_support", true}, {"submit_support", true}, {"accessible", accessible}, {"task_list", tasks}};
}

class AISummaryEntryCheckTest : public ::testing::Test {
protected:
    testenv::FeatureCheckEnv env;
    std::shared_ptr<RecordingSummaryFlows> flows = std::make_shared<RecordingSummaryFlows>();

    AISummaryEntryCheckTest() { setAISummaryFlows(flows); }
    // The flows are set for the whole program, so the recorder is taken out again before the next
    // test. This happens before env is destroyed, as members go after the destructor's body.
    ~AISummaryEntryCheckTest() override { setAISummaryFlows(nullptr); }

    const VideoAISummaryPageState& slice() const { return store().state().aiSummary; }
    std::optional<std::string> toast() const {
        const auto& current = Toast::instance().current();
        // Copies the text, so the result stays valid after the toast has gone.
        return current ? std::optional(current->text) : std::nullopt;
    }
};

TEST_F(AISummaryEntryCheckTest, TheCheckReplyDecidesThePageStatus) {
    using S = AISummaryPageStatus;
    struct Case {
        std::string name;
        HttpAnswer reply;
        S status;
        bool grant;
        std::string stat;  // "loading" or "expo"
        std::vector<std::string> flowCalls;
    };
    const Json notOffered = {{"entry_support", false}, {"submit_support", false}, {"accessible", true}};
    // A missing agreement wins over the rest: an unoffered video becomes notSubmit instead of
    // notSupport, and a finished task is neither shown nor fetched. Among tasks, one finished is
    // enough for success, and generating needs all of them running. Results are fetched in both of
    // those cases, for all the ids.
    const std::vector<Case> cases = {
        {"offered by neither flag", checkReply(notOffered), S::notSupport, true, "loading", {}},
        {"not offered, agreement missing", checkReply(notOffered, false), S::notSubmit, false, "loading", {}},
        {"allowance used up", checkReply(offered(Json::array(), false)), S::countLimit, true, "expo", {}},
        {"no task yet", checkReply(offered(Json::array())), S::notSubmit, true, "expo", {}},
        {"one task finished",
         checkReply(offered({task("t1", 1), task("t2", 2)})),
         S::success,
         true,
         "expo",
         {"results v1 t1,t2"}},
        {"every task running",
         checkReply(offered({task("t1", 1), task("t2", "1")})),
         S::generating,
         true,
         "expo",
         {"results v1 t1,t2"}},
        {"tasks found, agreement missing",
         checkReply(offered({task("t1", 2)}), false),
         S::notSubmit,
         false,
         "expo",
         {}},
        {"a refusal in a successful reply",
         checkReply(offered(Json::array()), true, 100201),
         S::err,
         true,
         "expo",
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        flows->calls.clear();
        // All cases share one environment and its statistics pile up, so each case compares with
        // the counts taken before its own check.
        const auto loadingBefore = env.stats("fact.others", "ai_summary_loading_result").size();
        const auto expoBefore = env.stats("fact.exposure", "tabbar_ai_summary").size();
        env.cloud.server.script("GET", kCheckPath, c.reply);
        env.dispatch(checkAISummaryEntry(false));

        EXPECT_EQ(slice().pageStatus, c.status);
        EXPECT_EQ(slice().isGrant, c.grant);
        EXPECT_EQ(flows->calls, c.flowCalls);
        const auto loading = env.stats("fact.others", "ai_summary_loading_result");
        const auto expo = env.stats("fact.exposure", "tabbar_ai_summary");
        // Each reply sends exactly one of the two statistics: the loading result when neither flag
        // offers the summary, the tab's exposure otherwise.
        EXPECT_EQ(loading.size() - loadingBefore, c.stat == "loading" ? 1u : 0u);
        EXPECT_EQ(expo.size() - expoBefore, c.stat == "expo" ? 1u : 0u);
        // A failed expectation above does not stop the case, so the list is checked again before
        // back(), which needs at least one element.
        if (c.stat == "loading" && !loading.empty()) {
            const auto& data = loading.back();
            EXPECT_EQ(data["c"], "ai_summary");
            EXPECT_EQ(data["d"], "loading_result");
            EXPECT_EQ(data["module"], "aisummary");
            EXPECT_EQ(data["loading_status"], 4);
            EXPECT_EQ(data["error_msg"], "submit_support_false");
            EXPECT_EQ(data["file_type"], "video");
        }
        EXPECT_FALSE(toast());
    }
}

TEST_F(AISummaryEntryCheckTest, TheCheckAsksTheAIServiceAboutTheCurrentVideo) {
    env.dispatch(checkAISummaryEntry(false));

    const auto requests = env.aiRequests(kCheckPath);
    ASSERT_EQ(requests.size(), 1u);
    const auto& sent = requests[0];
    EXPECT_EQ(sent.queryValue("video_fid"), "v1");
    EXPECT_EQ(sent.queryValue("fetch_ai_manuscript"), "1");
    EXPECT_EQ(sent.queryValue("entry"), "video_player");
    // The id is the MD5 of the video id and a time, so it is worked out from the time recorded
    // with this request instead of being compared with a constant.
    EXPECT_EQ(sent.queryValue("req_id"), CommonUtil::generateMd5("v1-" + std::to_string(sent.atMs)));
    EXPECT_FALSE(sent.queryValue("fetch_ai_course"));
    // The fixture's default answer: offered, no task yet.
    EXPECT_EQ(slice().pageStatus, AISummaryPageStatus::notSubmit);
    ASSERT_TRUE(slice().manuscript);
    // A field of the manuscript that the status does not depend on is kept in the store too.
    EXPECT_EQ(ToolsExt::getString(*slice().manuscript, "user_right"), "svip");
}

// Only the automatic check at video start forgets the previous video's summary first.
TEST_F(AISummaryEntryCheckTest, OnlyTheAutomaticCheckStartsFromAClearedSummary) {
    for (const bool userFlag : {false, true}) {
        SCOPED_TRACE(userFlag);
        // Plants two marks of an earlier summary. The reply below has no manuscript, so whatever
        // is found afterwards is either these marks or a cleared slice.
        store().dispatch(AISummaryUpdateAction{.forceShowEntry = true, .manuscript = Json{{"old", 1}}});
        env.cloud.server.script("GET", kCheckPath,
                                HttpAnswer::json(R"({"code":0,"data":{"grant_status":true}})"));
        env.dispatch(checkAISummaryEntry(userFlag));
        // The automatic check, with the flag false, loses both marks; the user's check keeps both.
        EXPECT_EQ(slice().forceShowEntry, userFlag);
        EXPECT_EQ(slice().manuscript.has_value(), userFlag);
    }
}

TEST_F(AISummaryEntryCheckTest, PollingStartsWhenTheSummaryTabIsOpen) {
    // This window state is what makes the summary tab count as open. The same reply without it led
    // to no calls in the table above.
    store().dispatch(
        UpdateWindowStateAction{.style = WindowStyle::panel, .panelState = PanelState::document});
    env.cloud.server.script("GET", kCheckPath, checkReply(offered(Json::array())));
    env.dispatch(checkAISummaryEntry(true));
    // The reply lists no tasks, so there is no "results" line, only the first poll.
    EXPECT_EQ(flows->calls, (std::vector<std::string>{"poll v1 first"}));
}

TEST_F(AISummaryEntryCheckTest, FailuresEndOnTheErrorPageAndOnlyAUserCheckShowsAToast) {
    struct Case {
        std::string name;
        std::optional<HttpAnswer> reply;  // none: the connection drops
        bool userFlag;
        toolkit::ConnectivityResult connection;
        AIPageErr error;
        std::optional<std::string> toast;
    };
    const auto refusal = [](int status, const std::string& body) { return HttpAnswer::json(body, status); };
    using toolkit::ConnectivityResult;
    // The page keeps the service's message whenever there is one, but the toast is stricter. Code
    // 100301 shows its own words, while code 500 puts "服务繁忙" on the page and the general text in
    // the toast. A dropped connection gives netErr when offline and defaultErr when online, and
    // shows no toast even for the user's check.
    const std::vector<Case> cases = {
        {"a refusal the service words for the user",
         refusal(400, R"({"code":100301,"msg":"本月次数已用完"})"), true, ConnectivityResult::wifi,
         AIPageErr::bizErr("本月次数已用完"), "本月次数已用完"},
        {"another refusal", refusal(500, R"({"code":500,"msg":"服务繁忙"})"), true, ConnectivityResult::wifi,
         AIPageErr::bizErr("服务繁忙"), "生成总结失败"},
        {"a refusal without a message", refusal(500, R"({"code":500})"), true, ConnectivityResult::wifi,
         AIPageErr::defaultErr(), "生成总结失败"},
        {"a refusal at video start", refusal(400, R"({"code":100301,"msg":"本月次数已用完"})"), false,
         ConnectivityResult::wifi, AIPageErr::bizErr("本月次数已用完"), std::nullopt},
        {"offline", std::nullopt, false, ConnectivityResult::none, AIPageErr::netErr(), std::nullopt},
        {"no answer while online", std::nullopt, true, ConnectivityResult::ethernet, AIPageErr::defaultErr(),
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        env.connection->result = c.connection;
        HttpAnswer answer;
        if (c.reply) {
            answer = *c.reply;
        } else {
            answer.drop = true;
        }
        // The handler gives the same answer however often it is asked, so a repeated request would
        // fail in the same way.
        env.cloud.server.route("GET", kCheckPath,
                               [answer](const fake_cloud::HttpRequest&) { return answer; });
        env.dispatch(checkAISummaryEntry(c.userFlag));

        EXPECT_EQ(slice().pageStatus, AISummaryPageStatus::err);
        EXPECT_EQ(slice().pageErr, c.error);
        EXPECT_EQ(toast(), c.toast);
        // Lets the toast run out, or the next case that expects none would still find this one.
        testenv::clock().advance(Toast::kDefaultLifetimeMs);
    }
}

TEST(AISummaryErrorMessagesTest, OnlyTheServicesUserFacingRefusalsKeepTheirMessage) {
    for (const std::int64_t code : {100201, 100202, 100203, 100301, 100302, 14004})
        EXPECT_EQ(errorMsgMap(code, "M"), "M") << code;
    // For these codes the message is dropped although one was given. 100204 comes right after the
    // last accepted code of its group, so a range that reached one too far would fail here.
    for (const std::int64_t code : {0, 100204, 500, -1}) EXPECT_FALSE(errorMsgMap(code, "M")) << code;
}

}  // namespace ai_summary_entry_check_test
}  // namespace pelk
