/*
 * Checks the request service end to end against a loopback server: query keys, headers, cookies,
 * downloads, failures and retries. Most tests set up the shell or the cookie jar, script an
 * answer, send a request through the fixture and then inspect what the server received or what the
 * jar holds. Time is faked, so waits of many seconds can be checked to the millisecond. Scripted
 * answers are used up by count, while a route goes on answering, and several tests depend on that
 * difference.
 */
#include "pelk_video_paly/apis/request_service.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QNetworkCookie>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <set>

#include "pelk_video_paly/apis/bounded_cookie_jar.h"
#include "pelk_video_paly/apis/pre_handle_interceptor.h"
#include "pelk_video_paly/config/config.h"
#include "tests/pelk_video_paly/support/cancelled_request.h"
#include "tests/pelk_video_paly/support/cloud_env.h"
#include "tests/support/test_env.h"
#include "toolkit/core/errors.h"
#include "toolkit/net/network_access.h"

namespace {

using fake_cloud::HttpAnswer;
using pelk::HttpError;
using pelk::HttpErrorType;
using pelk::HttpReply;
using pelk::RequestArgs;

// Notes the fake time at which each attempt of a request enters the chain.
class AttemptRecorder : public pelk::Interceptor {
public:
    // The vector is borrowed, not owned: it must stay alive while requests run through the
    // recorder, which the service itself owns once it is added.
    explicit AttemptRecorder(std::vector<std::int64_t>* times) : m_times(times) {}
    // Only takes the time and lets the request go on unchanged. The co_return is what makes the
    // function a coroutine and so gives it a task to return.
    toolkit::Task<void> onRequest(pelk::RequestOptions&) override {
        m_times->push_back(toolkit::Clock::nowMs());
        co_return;
    }

private:
    std::vector<std::int64_t>* m_times;
};

class RequestServiceTest : public ::testing::Test {
protected:
    // Runs the request to its end and turns the stored outcome back into ordinary flow: the error
    // is rethrown with its own type, otherwise the reply is copied out.
    HttpReply get(const std::string& path, RequestArgs args = {}) {
        auto outcome = testenv::runOnCloud(pelk::service().request(path, std::move(args)));
        if (outcome->error) std::rethrow_exception(outcome->error);
        return *outcome->value;
    }
    // The reverse of get: hands back the HttpError as a value. A request that succeeds ends in the
    // throw below, and an error of another type passes through, so neither can be taken for the
    // expected failure.
    HttpError failure(const std::string& path, RequestArgs args = {}) {
        try {
            get(path, std::move(args));
        } catch (const HttpError& error) {
            return error;
        }
        throw std::runtime_error("the request did not fail");
    }
    // Needs at least one request to have reached the server, since back() on an empty list is
    // undefined.
    std::string lastCookieHeader() { return cloud.server.requests().back().header("cookie"); }

    testenv::CloudEnv cloud;
};

TEST_F(RequestServiceTest, EveryRequestCarriesTheCommonQueryKeysReplacingTheCallersInPlace) {
    cloud.shell->args = {{"pr", "trovpro-x"}, {"appVersion", "3.2.1"}};
    cloud.server.route("GET", "/q", [](const auto&) { return HttpAnswer::json("{}"); });
    RequestArgs args;
    args.query = {{"fr", "mine"}, {"k", "v"}};
    const auto reply = get("/q", args);

    EXPECT_EQ(reply.statusCode, 200);
    const auto items = cloud.server.requests().back().query.queryItems();
    std::vector<std::pair<std::string, std::string>> seen;
    for (const auto& [key, value] : items) seen.emplace_back(key.toStdString(), value.toStdString());
    // Compared as an ordered list, not a map. The caller's fr keeps its first place but gets the
    // value pc, k is untouched, and the missing keys are added behind. The launch argument
    // appVersion goes out under the name ve.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"fr", "pc"}, {"k", "v"}, {"trov_param_str", "frprve"}, {"pr", "trovpro-x"}, {"ve", "3.2.1"}};
    EXPECT_EQ(seen, expected);
}

// The server reads the query form-decoded, a bare "+" as a space: every reserved
// character of a value must go out percent-encoded.
TEST_F(RequestServiceTest, QueryValuesReachAFormDecodingServerUnchanged) {
    cloud.server.route("GET", "/q", [](const auto&) { return HttpAnswer::json("{}"); });
    // Each value breaks in its own way if sent raw: the & in "a&b+c#d.mp4" would end the value at
    // "a", and the # would cut off the rest of the address as a fragment. The third also has a
    // percent sign and characters outside ASCII.
    const std::vector<std::pair<std::string, std::string>> values = {
        {"cur_value", "a&b+c#d.mp4"}, {"space", "e f"}, {"odd", "第一集=1%;/?"}, {"plus", "+"}};
    RequestArgs args;
    args.query = values;
    ASSERT_EQ(get("/q", args).statusCode, 200);
    const auto& seen = cloud.server.requests().back();
    EXPECT_EQ(seen.path, "/q");
    for (const auto& [key, value] : values) EXPECT_EQ(seen.queryValue(key), value) << key;
}

TEST_F(RequestServiceTest, TheAccessManagerHooksSeeEveryRequestAndTheUserAgentComesFromTheLaunch) {
    int finished = 0;
    // Counts finished signals, not managers, so the expected 2 holds whether the service keeps one
    // manager or makes one per request.
    toolkit::installNetworkAccessHook([&finished](QNetworkAccessManager& manager) {
        QObject::connect(&manager, &QNetworkAccessManager::finished, [&finished] { ++finished; });
    });
    cloud.shell->args = {{"userAgent", "pelk-player/1.0"}};
    cloud.server.route("GET", "/q", [](const auto&) { return HttpAnswer::json("{}"); });
    get("/q");
    get("/q");
    // Installed hooks stay until cleared, and this one refers to a local counter.
    toolkit::clearNetworkAccessHooks();
    EXPECT_EQ(finished, 2);
    EXPECT_EQ(cloud.server.requests().back().header("user-agent"), "pelk-player/1.0");
}

TEST_F(RequestServiceTest, ShellCookieTextGoesToTheApiHostInOrderAfterTheCallersOwnCookies) {
    cloud.server.route("GET", "/c", [](const auto&) { return HttpAnswer::json("{}"); });
    // Shell text has no space after the semicolon; the header sent out has one.
    pelk::service().setCookies(pelk::RequestService::BASE_URL(), "sid=abc;uid=42");

    get("/c");
    EXPECT_EQ(lastCookieHeader(), "sid=abc; uid=42");

    RequestArgs withOwn;
    // The options are optional and empty at first, so they must be created before headers can be
    // set on them.
    withOwn.options = pelk::CallOptions{};
    withOwn.options->headers = {{"cookie", "x=1; y=2"}};
    get("/c", withOwn);
    EXPECT_EQ(lastCookieHeader(), "x=1; y=2; sid=abc; uid=42");

    // The caller's own text is read part by part: spaces trimmed, empty and nameless parts left out.
    withOwn.options->headers = {{"cookie", " x = 1 ;; y=2;  ;flag; =v;"}};
    get("/c", withOwn);
    // "flag" has a name but no equals sign and goes out as "flag="; "=v" has no name and is
    // dropped.
    EXPECT_EQ(lastCookieHeader(), "x=1; y=2; flag=; sid=abc; uid=42");
}

TEST_F(RequestServiceTest, MalformedShellCookieTextStoresNothing) {
    cloud.server.route("GET", "/c", [](const auto&) { return HttpAnswer::json("{}"); });
    // A good cookie is stored first, to show that a refused text leaves the jar as it was.
    pelk::service().setCookies(pelk::RequestService::BASE_URL(), "old=1");
    // Both pairs are well formed; the space after the semicolon alone makes the text invalid. The
    // caller's own cookie header, by contrast, may contain such spaces.
    EXPECT_THROW(pelk::service().setCookies(pelk::RequestService::BASE_URL(), "a=1; b=2"),
                 toolkit::FormatError);
    // The first part is valid, but the second has no equals sign. That a=1 is not sent afterwards
    // shows that the text is taken whole or not at all.
    EXPECT_THROW(pelk::service().setCookies(pelk::RequestService::BASE_URL(), "a=1;novalue"),
                 toolkit::FormatError);
    get("/c");
    EXPECT_EQ(lastCookieHeader(), "old=1");
}

TEST_F(RequestServiceTest, FoldedSetCookieWithAnExpiryDateStoresTwoCookies) {
    // Two cookies share one header, joined by a comma. The comma after "Wed" belongs to the date,
    // so splitting at each comma would break s1 apart; only the one before "s2=" separates
    // cookies.
    cloud.server.script(
        "GET", "/login",
        HttpAnswer::json("{}").withHeader(
            "Set-Cookie", "s1=v1; Expires=Wed, 21 Oct 2099 07:28:00 GMT; Path=/,s2=v2; Path=/"));
    cloud.server.route("GET", "/c", [](const auto&) { return HttpAnswer::json("{}"); });
    get("/login");
    get("/c");
    EXPECT_EQ(lastCookieHeader(), "s1=v1; s2=v2");
}

TEST_F(RequestServiceTest, ErrorRepliesStoreTheirCookiesToo) {
    // The caller sees the 403 as an error, but the cookie must be in the jar before the next
    // request goes out.
    cloud.server.script("GET", "/e", HttpAnswer::json("{}", 403).withHeader("Set-Cookie", "e=1; Path=/"));
    cloud.server.route("GET", "/c", [](const auto&) { return HttpAnswer::json("{}"); });
    EXPECT_EQ(failure("/e").type, HttpErrorType::badResponse);
    get("/c");
    EXPECT_EQ(lastCookieHeader(), "e=1");
}

TEST_F(RequestServiceTest, RedirectCookiesAreKeptForTheLocationOnlyWhenItIsOurHost) {
    const auto ours = cloud.server.baseUrl() + "/next/";
    // Neither cookie names a path, so each gets one from the address it is stored for: "/r1" gives
    // "/", and "/next/" gives "/next/". The 302 to a POST is not followed but reaches the caller
    // as a failure.
    cloud.server.script(
        "POST", "/r1",
        HttpAnswer::json("{}", 302).withHeader("Set-Cookie", "r=1").withHeader("Location", ours));
    cloud.server.script("POST", "/r2",
                        HttpAnswer::json("{}", 302)
                            .withHeader("Set-Cookie", "f=1")
                            .withHeader("Location", "https://elsewhere.example/next/"));
    RequestArgs post;
    post.method = pelk::RequestMethod::post;
    post.data = toolkit::Json::object();
    failure("/r1", post);
    failure("/r2", post);

    auto& jar = pelk::service().cookieJar();
    std::set<std::string> atOurs;
    // Asking for /next/ also returns cookies with the path "/", which covers it, so one query
    // shows both copies of r.
    for (const auto& cookie : jar.cookiesForUrl(QUrl(QString::fromStdString(ours))))
        atOurs.insert(cookie.name().toStdString() + "@" + cookie.path().toStdString());
    // r for both addresses of its reply; f only for its own.
    EXPECT_EQ(atOurs, (std::set<std::string>{"r@/next/", "r@/", "f@/"}));
    EXPECT_TRUE(jar.cookiesForUrl(QUrl("https://elsewhere.example/next/")).isEmpty());
}

TEST_F(RequestServiceTest, CookiesNeverGoToAHostOutsideTheEnvironment) {
    cloud.server.route("GET", "/c", [](const auto&) { return HttpAnswer::json("{}"); });
    pelk::service().setCookies(pelk::RequestService::BASE_URL(), "sid=abc");
    RequestArgs args;
    args.options = pelk::CallOptions{};
    // The cookie is offered twice, by the jar and by the caller's own header, and neither may go
    // out.
    args.options->headers = {{"Cookie", "sid=abc"}};
    // Same server, but named by another host than the environment's.
    get("http://localhost:" + std::to_string(cloud.server.port()) + "/c", args);
    // Counts the header itself, so an empty cookie header would fail as well.
    EXPECT_EQ(cloud.server.requests().back().headers.count("cookie"), 0u);
}

TEST_F(RequestServiceTest, TheJarHoldsABoundedNumberOfCookiesPerHostAndInAll) {
    // Makes 40001 cookies with __pus in front, so the check on the first held name shows that the
    // earliest are kept and the later ones refused.
    std::string text = "__pus=p1";
    for (int i = 0; i < 40000; ++i) text += ";c" + std::to_string(i) + "=v";
    auto& service = pelk::service();
    service.setCookies(pelk::RequestService::BASE_URL(), text);
    const QUrl cloudUrl(QString::fromStdString(pelk::RequestService::BASE_URL() + "/"));
    const auto held = service.cookieJar().cookiesForUrl(cloudUrl);
    ASSERT_EQ(held.size(), pelk::BoundedCookieJar::kMaxPerHost);
    EXPECT_EQ(held.front().name(), "__pus");
    // A held cookie can still be replaced; a new one finds no room.
    service.setCookies(pelk::RequestService::BASE_URL(), "__pus=p2;fresh=1");
    std::map<std::string, std::string> now;
    for (const auto& cookie : service.cookieJar().cookiesForUrl(cloudUrl))
        now[cookie.name().toStdString()] = cookie.value().toStdString();
    // The map is keyed by name, so an unchanged size also shows that __pus was replaced and not
    // stored a second time.
    EXPECT_EQ(now.size(), static_cast<std::size_t>(pelk::BoundedCookieJar::kMaxPerHost));
    EXPECT_EQ(now["__pus"], "p2");
    EXPECT_FALSE(now.contains("fresh"));
    // Other hosts fill up to the limit in all.
    for (int host = 0; host < 30; ++host) {
        QList<QNetworkCookie> batch;
        // These cookies name no domain, so each batch belongs to the host of the address it is set
        // for. The 30 hosts are offered 6000 cookies in total.
        for (int i = 0; i < 200; ++i) batch.append(QNetworkCookie("k" + QByteArray::number(i), "v"));
        service.cookieJar().setCookiesFromUrl(batch, QUrl("https://h" + QString::number(host) + ".example/"));
    }
    qsizetype total = 0;
    for (int host = 0; host < 30; ++host)
        total +=
            service.cookieJar().cookiesForUrl(QUrl("https://h" + QString::number(host) + ".example/")).size();
    // The cloud host's cookies from above are still held and count towards the overall limit, so
    // they are added to the sum.
    EXPECT_EQ(total + pelk::BoundedCookieJar::kMaxPerHost, pelk::BoundedCookieJar::kMaxInAll);
}

// A request's own cookie text (the shell's, which may hold tens of thousands) goes out
// within the bound the jar keeps per host, the first pairs kept; the jar's follow.
TEST_F(RequestServiceTest, ARequestsOwnCookiesGoWithinTheJarsBoundPerHost) {
    cloud.server.route("GET", "/c", [](const auto&) { return HttpAnswer::json("{}"); });
    pelk::service().setCookies(pelk::RequestService::BASE_URL(), "sid=abc");
    const auto bound = static_cast<int>(pelk::BoundedCookieJar::kMaxPerHost);
    // Covers the text that just fits, the one with a single pair too many and one far beyond the
    // bound.
    for (const int own : {bound, bound + 1, 40000}) {
        SCOPED_TRACE(own);
        std::string text = "__pus=p1";
        for (int i = 1; i < own; ++i) text += ";c" + std::to_string(i) + "=v";
        RequestArgs args;
        args.options = pelk::CallOptions{};
        args.options->headers = {{"cookie", text}};
        get("/c", args);
        // The same for all three sizes: __pus and c1 up to c(bound - 1). The jar's sid follows
        // even though the caller's pairs have used up the whole bound.
        std::string expected = "__pus=p1";
        for (int i = 1; i < bound; ++i) expected += "; c" + std::to_string(i) + "=v";
        EXPECT_EQ(lastCookieHeader(), expected + "; sid=abc");
    }
}

TEST_F(RequestServiceTest, NoteRequestsCarryTheShellCookiesAndReferer) {
    // This test puts nothing in the jar, so the cookie seen by the server comes from the shell's
    // text.
    cloud.shell->cookieText = "sid=abc";
    cloud.server.route("POST", "/note", [](const auto&) { return HttpAnswer::json(R"({"code":0})"); });
    auto outcome = testenv::runOnCloud(pelk::service().noteRequest(
        "/note", {{"a", "1"}}, toolkit::Json{{"k", 1}}, pelk::RequestMethod::post));
    ASSERT_TRUE(outcome->succeeded());
    EXPECT_EQ(outcome->value->data, (toolkit::Json{{"code", 0}}));
    const auto& seen = cloud.server.requests().back();
    EXPECT_EQ(seen.header("cookie"), "sid=abc");
    EXPECT_EQ(seen.header("referer"), pelk::Config::pelkUrl());
    EXPECT_EQ(seen.body.toStdString(), R"({"k":1})");
    EXPECT_EQ(seen.queryValue("a"), "1");
}

TEST_F(RequestServiceTest, DownloadsWriteTheBytesAsTheyCameThroughTheChain) {
    QTemporaryDir dir;
    const auto target = dir.filePath("sub.srt");
    // Labelled as JSON but broken: an ordinary request would fail on parsing it, so success shows
    // that a download leaves the body alone.
    cloud.server.route("GET", "/f.json", [](const auto&) { return HttpAnswer::json("{\"not\": parsed"); });
    cloud.shell->cookieText = "sid=abc";
    pelk::CallOptions options;
    options.receiveTimeoutMs = 180000;
    options.headers = pelk::service().getCloudDriveHeaders();
    auto outcome =
        testenv::runOnCloud(pelk::service().download(cloud.server.baseUrl() + "/f.json", target, options));
    ASSERT_TRUE(outcome->succeeded());
    EXPECT_EQ(outcome->value->statusCode, 200);
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().toStdString(), "{\"not\": parsed");
    const auto& seen = cloud.server.requests().back();
    EXPECT_EQ(seen.header("cookie"), "sid=abc");
    // The common query key shows that a download is prepared like other requests, though its
    // address is given in full.
    EXPECT_EQ(seen.queryValue("trov_param_str"), "frprve");
}

TEST_F(RequestServiceTest, AJsonReplyThatIsNotJsonFailsWithoutRetry) {
    // The answer is cut off after the colon. It is scripted once, and the count of one below shows
    // that a body which cannot be parsed is not asked for again.
    auto bad = HttpAnswer::json("{\"code\":");
    cloud.server.script("GET", "/bad", bad);
    const auto error = failure("/bad");
    EXPECT_TRUE(error.formatCause);
    EXPECT_EQ(cloud.server.requestsTo("/bad").size(), 1u);
}

// One row of the retry table. The name becomes part of the test's name, so it may hold only
// letters, digits and underscores. With refused set, the request goes to a closed port and the
// fake server plays no part.
struct RetryCase {
    std::string name;
    std::function<void(testenv::CloudEnv&)> arrange;
    bool refused;
    HttpErrorType type;
    std::vector<std::int64_t> attemptsAt;  // ms after the first
};

class RequestRetryTest : public RequestServiceTest, public ::testing::WithParamInterface<RetryCase> {};

TEST_P(RequestRetryTest, AttemptsAndWaits) {
    const auto& c = GetParam();
    c.arrange(cloud);
    std::vector<std::int64_t> times;
    // Added to the service's chain, the recorder runs again for each resend, so it sees attempts
    // and not just calls.
    pelk::service().addInterceptor(std::make_unique<AttemptRecorder>(&times));
    const auto path = c.refused ? "http://127.0.0.1:" + std::to_string(testenv::closedPort()) + "/r" : "/r";
    EXPECT_EQ(failure(path).type, c.type);
    ASSERT_FALSE(times.empty());
    std::vector<std::int64_t> offsets;
    // Offsets from the first attempt make the check independent of where the fake clock starts.
    for (auto t : times) offsets.push_back(t - times.front());
    EXPECT_EQ(offsets, c.attemptsAt);
}

// The waits before the three retries are 1, 2 and 3 seconds, so attempts that fail at once start
// at 0, 1000, 1000 + 2000 = 3000 and 3000 + 3000 = 6000. A 504 and a refused connection are
// retried, a 500 is not. Where answers are scripted for retries, the count is 4: the first attempt
// and three more.
INSTANTIATE_TEST_SUITE_P(
    Statuses, RequestRetryTest,
    ::testing::Values(
        RetryCase{"GatewayTimeout",
                  [](auto& env) { env.server.script("GET", "/r", HttpAnswer::json("{}", 504), 4); },
                  false,
                  HttpErrorType::badResponse,
                  {0, 1000, 3000, 6000}},
        RetryCase{"ServerError",
                  [](auto& env) { env.server.script("GET", "/r", HttpAnswer::json("{}", 500)); },
                  false,
                  HttpErrorType::badResponse,
                  {0}},
        RetryCase{
            "ConnectionRefused", [](auto&) {}, true, HttpErrorType::connectionError, {0, 1000, 3000, 6000}},
        RetryCase{"NoAnswerTimesOut",
                  [](auto& env) {
                      auto late = HttpAnswer::json("{}");
                      // Later than the 15 seconds after which an attempt gives up. Each attempt
                      // adds that time to the wait: 15000 + 1000 = 16000, then 16000 + 15000 +
                      // 2000 = 33000, then 33000 + 15000 + 3000 = 51000.
                      late.delayMs = 20000;
                      env.server.script("GET", "/r", late, 4);
                  },
                  false,
                  HttpErrorType::connectionTimeout,
                  {0, 16000, 33000, 51000}}),
    [](const ::testing::TestParamInfo<RetryCase>& param) { return param.param.name; });

TEST_F(RequestServiceTest, ARetrySucceedingGivesItsReply) {
    // The scripted 504 is used up by the first attempt; the retry then falls through to the route
    // below.
    cloud.server.script("GET", "/r", HttpAnswer::json("{}", 504));
    cloud.server.route("GET", "/r", [](const auto&) { return HttpAnswer::json(R"({"ok":true})"); });
    EXPECT_EQ(get("/r").data, (toolkit::Json{{"ok", true}}));
    EXPECT_EQ(cloud.server.requestsTo("/r").size(), 2u);
}

TEST_F(RequestServiceTest, ACancelledRequestIsNotSentAgain) {
    const auto outcome = testenv::sendSlowThenCancel(cloud);
    EXPECT_EQ(testenv::httpErrorOf(*outcome), HttpErrorType::cancel);
    EXPECT_EQ(cloud.server.requestsTo("/slow").size(), 1u);
}

}  // namespace
