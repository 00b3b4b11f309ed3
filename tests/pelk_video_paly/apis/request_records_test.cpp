/*
 * Checks which records the monitor writes for network requests sent in three ways: through the
 * request service, through a bare manager from the toolkit's factory, and by the video parse
 * controller. A test sets up an answer on the loopback server, sends the request, waits for its
 * end and reads the records of one kind back from the file, "flures" for a failed image and
 * "fluapi" for the other calls. The monitor has to be started before the first request, which the
 * fixture does.
 */
#include <gtest/gtest.h>

#include <QNetworkReply>
#include <QNetworkRequest>
#include <string>
#include <vector>

#include "pelk_video_paly/apis/request_service.h"
#include "tests/high_available/support/monitor_env.h"
#include "tests/pelk_video_paly/support/cancelled_request.h"
#include "tests/pelk_video_paly/support/cloud_env.h"
#include "tests/support/test_env.h"
#include "tests/support/wait_for.h"
#include "toolkit/async/completer.h"
#include "toolkit/net/network_access.h"
#include "vell_video_plugin/core/video_init.h"
#include "vell_video_plugin/vps/vps_controller.h"

namespace {

using fake_cloud::HttpAnswer;
using pelk::HttpError;
using pelk::HttpErrorType;
using pelk::RequestArgs;
using toolkit::Json;

// The monitor started with its uploader writing into a records file, and the cloud on
// loopback, as the app has them.
class RequestRecordsTest : public ::testing::Test {
protected:
    // The same cookie text goes to the shell and to the service's jar. Its SECRETSID value lets a
    // search for "SECRET" in a record find a leaked cookie as well as a leaked query value.
    void SetUp() override {
        monitorenv::monitor().init({});
        cloud.shell->cookieText = "sid=SECRETSID;uid=42";
        pelk::service().setCookies(pelk::RequestService::BASE_URL(), cloud.shell->cookieText);
    }
    // Runs while the records file and the cloud still exist, since members are destroyed only
    // after TearDown.
    void TearDown() override { monitorenv::settlePageTimers(); }

    std::shared_ptr<probe::Outcome<pelk::HttpReply>> send(const std::string& path, RequestArgs args = {}) {
        return testenv::runOnCloud(pelk::service().request(path, std::move(args)));
    }
    std::string base() const { return cloud.server.baseUrl(); }

    // Declared before the cloud, so it is built first and destroyed last.
    monitorenv::RecordsFile records;
    testenv::CloudEnv cloud;
};

TEST_F(RequestRecordsTest, AFailedImageIsAResourceRecordAndALoadedOneSendsNothing) {
    // The failing answer is JSON, so the resource record cannot depend on an image content type in
    // the reply.
    cloud.server.route("GET", "/x.png", [](const auto&) { return HttpAnswer::json("{}", 404); });
    cloud.server.route("GET", "/ok.png", [](const auto&) {
        HttpAnswer image;
        image.headers = {{"Content-Type", "image/png"}};
        // The explicit length takes exactly these 8 bytes. The first escape ends before the P,
        // which is not a hex digit.
        image.body = QByteArray("\x89PNG\r\n\x1a\n", 8);
        return image;
    });
    RequestArgs raw;
    raw.rawBody = true;
    EXPECT_TRUE(send("/x.png", raw)->failed());
    EXPECT_FALSE(send("/ok.png", raw)->failed());

    // Two images were asked for and one record is here, so the loaded one left none. The empty
    // "fluapi" list below shows that the failure is not counted a second time as an API call.
    const auto resources = records.records("flures");
    ASSERT_EQ(resources.size(), 1u);
    EXPECT_EQ(resources[0]["w_type"], "1");
    EXPECT_EQ(resources[0]["w_rc"], "404");
    EXPECT_EQ(resources[0]["w_res"], base() + "/x.png");
    EXPECT_EQ(resources[0]["w_method"], "GET");
    EXPECT_TRUE(records.records("fluapi").empty());
}

TEST_F(RequestRecordsTest, AnApiCallIsRecordedWithItsStatusMethodAndMaskedQuery) {
    struct Case {
        const char* name;
        pelk::RequestMethod method;
        int status;
        std::string methodText;
    };
    // The refused write also has to leave exactly one record, so a 403 must not be sent again.
    const Case cases[] = {
        {"a read", pelk::RequestMethod::get, 200, "GET"},
        {"a write", pelk::RequestMethod::post, 200, "POST"},
        {"a refused write", pelk::RequestMethod::post, 403, "POST"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the count below would include the records of the cases before.
        records.clear();
        // The handler captures its own copy, because the route stays on the server after this pass
        // of the loop.
        const int status = c.status;
        cloud.server.route(c.methodText, "/api/list",
                           [status](const auto&) { return HttpAnswer::json("{}", status); });
        RequestArgs args;
        args.method = c.method;
        // The first two values must come out as ***, while page=2 stays readable.
        args.query = {{"token", "SECRETTOKEN"}, {"cookie", "SECRETCOOKIE"}, {"page", "2"}};
        if (c.method == pelk::RequestMethod::post) args.data = Json{{"a", 1}};
        const auto outcome = send("/api/list", args);
        EXPECT_EQ(outcome->failed(), status != 200);

        const auto calls = records.records("fluapi");
        ASSERT_EQ(calls.size(), 1u);
        const auto& call = calls[0];
        EXPECT_EQ(call["w_res"], base() + "/api/list");
        EXPECT_EQ(call["w_rc"], std::to_string(status));
        EXPECT_EQ(call["w_method"], c.methodText);
        // Only the start of the message is fixed, for example "status 403: "; the text after it is
        // left open.
        EXPECT_EQ(call["w_msg"].get<std::string>().rfind("status " + std::to_string(status) + ": ", 0), 0u);
        const std::string param = call["w_param"];
        EXPECT_NE(param.find("token=***"), std::string::npos) << param;
        EXPECT_NE(param.find("cookie=***"), std::string::npos) << param;
        EXPECT_NE(param.find("page=2"), std::string::npos) << param;
        EXPECT_EQ(call.dump().find("SECRET"), std::string::npos) << call.dump();
    }
}

TEST_F(RequestRecordsTest, AClosedPortRecordsEachAttemptWithTheSocketErrorAndTheCallerGetsItsOwnError) {
    // Nothing listens on this port, so the connection is refused and no HTTP status exists.
    const auto address = "http://127.0.0.1:" + std::to_string(testenv::closedPort()) + "/r";
    const auto outcome = send(address);
    ASSERT_TRUE(outcome->failed());
    std::string message;
    try {
        std::rethrow_exception(outcome->error);
    } catch (const HttpError& error) {
        EXPECT_EQ(error.type, HttpErrorType::connectionError);
        message = error.what();
    }
    const auto calls = records.records("fluapi");
    // The first attempt and the retry interceptor's three.
    ASSERT_EQ(calls.size(), 4u);
    for (const auto& call : calls) {
        // With no status to give, the result code holds the same error text as the message.
        EXPECT_EQ(call["w_rc"], message);
        EXPECT_EQ(call["w_msg"], message);
        EXPECT_EQ(call["w_res"], address);
    }
    // The loop only compares records with the caller's text; this pins the text itself, so equal
    // but wrong strings cannot pass.
    EXPECT_EQ(message, "Connection refused");
}

TEST_F(RequestRecordsTest, ACancelledRequestEndsForTheCallerAsBeforeAndIsRecordedWithoutAnAnswer) {
    const auto outcome = testenv::sendSlowThenCancel(cloud);
    EXPECT_EQ(testenv::httpErrorOf(*outcome), HttpErrorType::cancel);
    const auto calls = records.records("fluapi");
    // One record means that the cancelled request was not tried again.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0]["w_rc"], "Operation canceled");
}

// A manager of the factory used directly, as a client of its own would.
TEST_F(RequestRecordsTest, APlainGetFollowsItsRedirectAndIsRecordedOnceAsGet) {
    // The handler needs the fixture for the server's address, which includes a port known only at
    // run time.
    cloud.server.route("GET", "/moved", [this](const auto&) {
        return HttpAnswer::json("{}", 302).withHeader("Location", base() + "/here");
    });
    cloud.server.route("GET", "/here", [](const auto&) { return HttpAnswer::json("{}"); });
    auto manager = toolkit::createNetworkAccessManager();
    QNetworkRequest request(QUrl(QString::fromStdString(base() + "/moved?x=1")));
    request.setRawHeader("X-Client", "kit");
    QNetworkReply* reply = manager->get(request);
    // The lambda holds a copy of the completer, and completing that copy ends the wait on the
    // original's future, so both share one state.
    toolkit::Completer<void> finished;
    QObject::connect(reply, &QNetworkReply::finished, reply, [finished]() mutable { finished.complete(); });
    testenv::waitForIo(finished.future(), 10000);
    EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    EXPECT_EQ(reply->readAll(), "{}");
    // The caller owns a reply from QNetworkAccessManager, so it is released here, after the status
    // and body have been read.
    reply->deleteLater();

    const auto calls = records.records("fluapi");
    ASSERT_EQ(calls.size(), 1u);
    // The record joins both ends of the redirect: the status is the final 200, not the 302, while
    // address and query are those first asked for. The query is cut from w_res and kept in
    // w_param. The method is in lower case here, unlike the service's "GET".
    EXPECT_EQ(calls[0]["w_method"], "get");
    EXPECT_EQ(calls[0]["w_rc"], "200");
    EXPECT_EQ(calls[0]["w_res"], base() + "/moved");
    EXPECT_EQ(calls[0]["w_param"], "x=1");
}

TEST_F(RequestRecordsTest, AVideoParseRequestIsRecorded) {
    cloud.server.route("POST", "/parse", [](const auto&) { return HttpAnswer::json("{}", 502); });
    const QUrl parse(QString::fromStdString(base() + "/parse"));
    // The same address fills the first two places, so whichever of them is used reaches the route.
    vell::setVpsEndpoints({parse, parse, "https://page"});
    // Both functions hand the text back unchanged, so the test needs no real encryption.
    vell::VideoInit::instance().encryptAdapter =
        vell::EncryptAdapter{[](const std::string& s) { return s; }, [](const std::string& s) { return s; }};
    toolkit::Completer<void> ended;
    // Stays empty if the success callback ends the wait, and the comparison with 502 then fails.
    std::optional<std::int64_t> failure;
    vell::VpsController vps(
        {true, "p_720"}, [&](const auto&, const auto&) { ended.complete(); },
        [&](std::int64_t code, std::optional<std::string>, const auto&) {
            failure = code;
            ended.complete();
        });
    vps.sendFlvRequest();
    testenv::waitForIo(ended.future(), 10000);
    // Reset before the checks, because a failing ASSERT leaves the test at once.
    vell::setVpsEndpoints({});
    EXPECT_EQ(failure, 502);

    const auto calls = records.records("fluapi");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0]["w_res"], base() + "/parse");
    EXPECT_EQ(calls[0]["w_method"], "post");
    EXPECT_EQ(calls[0]["w_rc"], "502");
}

}  // namespace
