/*
 * Checks what RequestLogInterceptor reports about finished requests. The fixture installs a
 * monitor sink that copies records into a vector; a test turns reporting on through the fake
 * shell's flags, scripts the loopback server's answers, runs a call to its end and then reads the
 * vector. The sink and the network probe are set through static calls, so they are reset after
 * use. The last test asks an interceptor of its own directly, without a server.
 */
#include "pelk_video_paly/apis/request_log_interceptor.h"

#include <gtest/gtest.h>

#include "pelk_video_paly/apis/request_service.h"
#include "tests/pelk_video_paly/support/cloud_env.h"

namespace {

using fake_cloud::HttpAnswer;
using pelk::MonitorRecord;

class RequestLogTest : public ::testing::Test {
protected:
    RequestLogTest() {
        pelk::setMonitorSink([this](const MonitorRecord& record) { records.push_back(record); });
    }
    // Runs before the members are destroyed, so the sink, which holds a pointer to this fixture,
    // is gone before the vector it fills.
    ~RequestLogTest() override {
        pelk::setMonitorSink(nullptr);
        pelk::RequestLogInterceptor::setNetworkProbe({});
    }
    void enable(bool reportAll = false) {
        cloud.shell->remoteBools["player_molvex_apirequest_enable"] = true;
        cloud.shell->remoteBools["player_molvex_apirequest_reportAll"] = reportAll;
    }
    // Drops the outcome, so a failed request does not end the test; only the records are looked
    // at.
    void call(const std::string& path, pelk::RequestArgs args = {}) {
        testenv::runOnCloud(pelk::service().request(path, std::move(args)));
    }

    testenv::CloudEnv cloud;
    std::vector<MonitorRecord> records;
};

TEST_F(RequestLogTest, ErrorsAreReportedWithTheirSecretsMaskedWhateverTheLetterCase) {
    enable();
    cloud.server.route("GET", "/ok", [](const auto&) { return HttpAnswer::json(R"({"code":5})"); });
    // The trailing spaces keep the JSON valid but make the body over 5000 characters long, which
    // gives the length check at the end something to work on.
    cloud.server.script(
        "POST", "/bad",
        HttpAnswer::json(R"({"code":42,"message":"nope","token":"t0k"})" + std::string(5000, ' '), 500)
            .withHeader("SET-COOKIE", "sid=secret1")
            .withHeader("X-Trace", "abc"));
    pelk::service().setCookies(pelk::RequestService::BASE_URL(), "sid=secret2");
    call("/ok");
    EXPECT_TRUE(records.empty());  // a 2xx reply is a success whatever its code

    pelk::RequestArgs post;
    post.method = pelk::RequestMethod::post;
    post.data = toolkit::Json{{"access_token", "secret3"}};
    post.options = pelk::CallOptions{};
    post.options->headers = {{"Authorization", "Bearer secret4"}, {"COOKIE", "a=secret5"}};
    call("/bad", post);

    ASSERT_EQ(records.size(), 1u);
    const auto& r = records.front();
    EXPECT_EQ(r.msg, "API请求上报:Internal Server Error:nope");
    EXPECT_EQ(r.c1, "127.0.0.1");
    EXPECT_EQ(r.c2, "/bad");
    EXPECT_EQ(r.c3, "500");
    EXPECT_EQ(r.c4, "42");
    // Joins the message with the data values, so a secret left in either is found; c1 to c4 are
    // compared whole above.
    std::string all = r.msg;
    for (const auto& [key, value] : r.data) all += value;
    for (const char* secret : {"secret1", "secret2", "secret3", "secret4", "secret5", "t0k"})
        EXPECT_EQ(all.find(secret), std::string::npos) << secret;
    // An ordinary header must survive the masking, and its name is written in lower case.
    EXPECT_NE(r.data.at("b3").find("x-trace: abc"), std::string::npos);
    EXPECT_LE(r.data.at("b4").size(), pelk::RequestLogInterceptor::kMaxRecordText + 4);
}

TEST_F(RequestLogTest, ReportAllReportsSuccessesAndTextBodiesGetTheShortRecord) {
    enable(/*reportAll=*/true);
    cloud.server.route("GET", "/ok", [](const auto&) { return HttpAnswer::json(R"({"code":0})"); });
    cloud.server.route("GET", "/text", [](const auto&) {
        HttpAnswer a;
        a.body = "plain";
        return a;
    });
    call("/ok");
    call("/text");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].c3, "200");
    EXPECT_EQ(records[1].msg.rfind("API请求上报异常:", 0), 0u);
    EXPECT_TRUE(records[1].data.empty());
}

TEST_F(RequestLogTest, DisabledReportsNothing) {
    cloud.server.script("GET", "/r", HttpAnswer::json("{}", 500));
    call("/r");
    EXPECT_TRUE(records.empty());
}

TEST_F(RequestLogTest, ARetriedFailureIsReportedOnceWithItsCost) {
    enable();
    // Four 504s answer the first attempt and three retries, yet a single record may come out.
    cloud.server.script("GET", "/r", HttpAnswer::json("{}", 504), 4);
    call("/r");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records.front().c3, "504");
    EXPECT_EQ(records.front().cost, 0.0);  // the last attempt's own time: no fake time passed during it
}

TEST(RequestLogNullReplies, TheFirstFiveAreReportedThenEveryFifthWhileTheNetworkIsUp) {
    for (const bool networkUp : {false, true}) {
        SCOPED_TRACE(networkUp ? "network up" : "network down");
        pelk::RequestLogInterceptor::setNetworkProbe([networkUp] { return networkUp; });
        pelk::RequestLogInterceptor monitor;
        std::vector<bool> reported;
        for (int i = 0; i < 12; ++i) reported.push_back(monitor.nullRespCheck());
        // With the probe answering true all twelve calls report; with false only calls 1 to 5 do,
        // and 6 to 12 stay silent.
        const std::vector<bool> expected = networkUp
                                               ? std::vector<bool>(12, true)
                                               : std::vector<bool>{true,  true,  true,  true,  true,  false,
                                                                   false, false, false, false, false, false};
        EXPECT_EQ(reported, expected);
    }
    // There is no fixture here whose destructor would drop the probe.
    pelk::RequestLogInterceptor::setNetworkProbe({});
}

}  // namespace
