/*
 * Runs the cloud calls against a scripted fake server and checks requests, results and side
 * effects. A test sets up the answers, hands the coroutine to runOnCloud and then inspects the
 * outcome, the server's list of requests and what the fixture's two sinks collected. The larger
 * part covers the play request, which polls while the cloud is still transcoding and ends by
 * success, timeout or cancel. The rest covers how replies are read and how each call ends when a
 * reply is unreadable.
 */
#include "pelk_video_paly/apis/cloud_api.h"

#include <gtest/gtest.h>

#include "pelk_video_paly/apis/monitor_record.h"
#include "pelk_video_paly/config/config.h"
#include "pelk_video_paly/media_source.h"
#include "pelk_video_paly/store/app_store.h"
#include "tests/pelk_video_paly/support/cloud_env.h"
#include "toolkit/time/clock.h"

namespace {

using fake_cloud::HttpAnswer;

constexpr const char* kPlayPath = "/1/clouddrive/file/v2/play";

class CloudApiTest : public ::testing::Test {
protected:
    // The sinks are global and capture this fixture, so they are valid only as long as it lives.
    CloudApiTest() {
        pelk::setMonitorSink([this](const pelk::MonitorRecord& record) { records.push_back(record.msg); });
        pelk::setRawVideoDataSink(
            [this](const std::optional<pelk::V2PlayData>& data) { handedOn.push_back(data); });
    }
    // The body of a destructor runs before the members are destroyed, so the sinks are gone before
    // the vectors they write to.
    ~CloudApiTest() override {
        pelk::setMonitorSink(nullptr);
        pelk::setRawVideoDataSink(nullptr);
    }
    std::vector<std::int64_t> playRequestOffsets() const {
        std::vector<std::int64_t> out;
        const auto requests = cloud.server.requestsTo(kPlayPath);
        // Offsets are relative to the first request, so the absolute clock value does not matter.
        // Without requests the loop body never runs, and front() is not called on an empty list.
        for (const auto& request : requests) out.push_back(request.atMs - requests.front().atMs);
        return out;
    }

    testenv::CloudEnv cloud;
    std::vector<std::string> records;
    // Optional entries keep a call that passes no data distinguishable from no call at all.
    std::vector<std::optional<pelk::V2PlayData>> handedOn;
};

// The first entry is 0 and is not shifted; the shift applies from the second on. A count of 12
// with shift 1 gives 0, 5001, 10001 and so on up to 55001.
std::vector<std::int64_t> everyFiveSeconds(int count, std::int64_t shift) {
    std::vector<std::int64_t> out{0};
    for (int i = 1; i < count; ++i) out.push_back(i * 5000 + shift);
    return out;
}

TEST_F(CloudApiTest, TranscodingWaitPollsEveryGapAndFinishesOnGapZero) {
    // Two replies with a gap of 5 and then one with 0: the gap is in seconds, so requests go out
    // at 0, 5000 and 10000 ms.
    cloud.server.script("POST", kPlayPath, HttpAnswer::transcoding(5), 2);
    cloud.server.script("POST", kPlayPath, HttpAnswer::transcoding(0).withHeader("Set-Cookie", "a=1"));
    // Passing an option is what turns the waiting on; without one the first reply is returned as
    // it is.
    auto option = std::make_shared<pelk::VideoSwitchOption>();
    auto outcome = testenv::runOnCloud(pelk::requestVideoPlayInfo("f1", std::nullopt, option));

    ASSERT_TRUE(outcome->succeeded());
    ASSERT_TRUE(outcome->value->has_value());
    // Two layers are unwrapped: the outer optional says that the coroutine returned, the inner one
    // that it returned play information.
    const auto& result = **outcome->value;
    EXPECT_EQ(result.metaData.tqGap, 0);
    EXPECT_EQ(result.data->cookies, "a=1");
    EXPECT_EQ(playRequestOffsets(), (std::vector<std::int64_t>{0, 5000, 10000}));
    EXPECT_EQ(records, (std::vector<std::string>{"轮询开始", "轮询成功"}));
    // Only the final reply is handed on; the two interim ones are not.
    ASSERT_EQ(handedOn.size(), 1u);
    EXPECT_EQ(handedOn.front()->cookies, "a=1");
    // The flag is still set once the wait has succeeded.
    EXPECT_TRUE(pelk::store().state().video.isTranscoding);
}

struct TimeoutCase {
    std::string name;
    // Delays only the first reply, which moves every later poll by the same amount.
    std::int64_t firstReplyDelayMs;
    // Expected send times in milliseconds, counted from the first request.
    std::vector<std::int64_t> requestsAt;
};

class TranscodingTimeoutTest : public CloudApiTest, public ::testing::WithParamInterface<TimeoutCase> {};

// The cap counts from before the first request: 60000 ms still polls, 60001 ms stops.
TEST_P(TranscodingTimeoutTest, EndsWithTheLastReplyUnchanged) {
    auto slowFirst = HttpAnswer::transcoding(5).withHeader("Set-Cookie", "a=1");
    slowFirst.delayMs = GetParam().firstReplyDelayMs;
    cloud.server.script("POST", kPlayPath, slowFirst);
    // The scripted answer serves the first request; this route answers all later ones, so the
    // polling never sees a gap of 0.
    cloud.server.route("POST", kPlayPath, [](const auto&) {
        return HttpAnswer::transcoding(5).withHeader("Set-Cookie", "a=1");
    });
    auto outcome = testenv::runOnCloud(
        pelk::requestVideoPlayInfo("f1", std::nullopt, std::make_shared<pelk::VideoSwitchOption>()));

    ASSERT_TRUE(outcome->succeeded());
    ASSERT_TRUE(outcome->value->has_value());
    // Each reply carried the cookie header, yet the result has no cookies: they are filled in on
    // success, not on a timeout.
    EXPECT_FALSE((*outcome->value)->data->cookies.has_value());
    EXPECT_EQ(playRequestOffsets(), GetParam().requestsAt);
    EXPECT_EQ(records, (std::vector<std::string>{"轮询开始", "轮询超时"}));
    // A timeout returns its reply to the caller but does not hand it to the raw data sink.
    EXPECT_TRUE(handedOn.empty());
}

// With no delay the 13th request leaves at exactly 60000 ms and is still allowed. With a delay of
// 1 ms the 13th would leave at 60001 ms, so only 12 are sent. The name becomes part of the test
// name, so it must be unique and without spaces.
INSTANTIATE_TEST_SUITE_P(Cap, TranscodingTimeoutTest,
                         ::testing::Values(TimeoutCase{"LastPollAt60000", 0, everyFiveSeconds(13, 0)},
                                           TimeoutCase{"StopsAt60001", 1, everyFiveSeconds(12, 1)}),
                         [](const ::testing::TestParamInfo<TimeoutCase>& param) { return param.param.name; });

// A gap no wait can honour ends like any wait that runs out, at the cap.
TEST_F(CloudApiTest, AHugeGapWaitsNoLongerThanTheCap) {
    // The first value is the largest signed 64-bit integer, so turning it into milliseconds would
    // overflow. The second is written as a floating-point number, and the third is huge but still
    // fits as milliseconds.
    for (const std::string gap : {"9223372036854775807", "1e12", "1000000000000"}) {
        SCOPED_TRACE(gap);
        records.clear();
        // The reply is put together as text so that the number arrives exactly as written,
        // exponent included.
        const auto transcoding = HttpAnswer::json(
            R"({"status":200,"code":0,"data":{"file_name":"a.mp4"},"metadata":{"tq_gap":)" + gap + "}}");
        cloud.server.route("POST", kPlayPath, [&](const auto&) { return transcoding; });
        // The server's list grows over all passes, so each pass counts only its own requests.
        const auto before = cloud.server.requestsTo(kPlayPath).size();
        const auto start = toolkit::Clock::nowMs();
        auto outcome = testenv::runOnCloud(
            pelk::requestVideoPlayInfo("f1", std::nullopt, std::make_shared<pelk::VideoSwitchOption>()));

        ASSERT_TRUE(outcome->succeeded());
        ASSERT_TRUE(outcome->value->has_value());
        EXPECT_EQ(records, (std::vector<std::string>{"轮询开始", "轮询超时"}));
        EXPECT_EQ(cloud.server.requestsTo(kPlayPath).size() - before, 1u);
        // The wait is cut to the first millisecond past the cap instead of lasting for the whole
        // gap.
        EXPECT_EQ(toolkit::Clock::nowMs() - start, pelk::kTranscodingWaitMs + 1);
    }
}

TEST_F(CloudApiTest, ACancelDuringTheWaitStopsFurtherRequests) {
    cloud.server.route("POST", kPlayPath, [](const auto&) { return HttpAnswer::transcoding(5); });
    auto option = std::make_shared<pelk::VideoSwitchOption>();
    // The condition returns control to the test after the second request, while the coroutine is
    // still waiting for its next poll.
    auto outcome = testenv::runOnCloud(pelk::requestVideoPlayInfo("f1", std::nullopt, option),
                                       [&] { return cloud.server.requestsTo(kPlayPath).size() == 2; });
    // The option is shared with the running coroutine, which sees the flag when it goes on.
    option->cancel = true;
    testenv::continueOnCloud(outcome);

    ASSERT_TRUE(outcome->succeeded());
    // A cancel is no failure: the call returns normally but empty, whereas a timeout returns the
    // last reply.
    EXPECT_FALSE(outcome->value->has_value());
    EXPECT_EQ(cloud.server.requestsTo(kPlayPath).size(), 2u);
    EXPECT_EQ(records, (std::vector<std::string>{"轮询开始", "轮询取消"}));
    EXPECT_TRUE(handedOn.empty());
}

TEST_F(CloudApiTest, WithoutASwitchOptionThePlayRequestNeverWaits) {
    cloud.server.route("POST", kPlayPath, [](const auto&) { return HttpAnswer::transcoding(5); });
    // The extra parameters are merged into the request body next to the fixed fields, as the
    // comparison below shows.
    auto outcome =
        testenv::runOnCloud(pelk::requestVideoPlayInfo("f1", toolkit::Json{{"use_right", "free_limit"}}));
    ASSERT_TRUE(outcome->succeeded());
    EXPECT_EQ(cloud.server.requestsTo(kPlayPath).size(), 1u);
    EXPECT_TRUE(records.empty());
    // The reply still says that transcoding goes on, yet it is handed on, because without a wait
    // the first reply is final.
    EXPECT_EQ(handedOn.size(), 1u);
    const auto body = toolkit::Json::parse(cloud.server.requests().back().body.toStdString());
    EXPECT_EQ(body, (toolkit::Json{{"fid", "f1"},
                                   {"resolutions", "normal,low,high,super,2k,4k"},
                                   {"supports", "fmp4"},
                                   {"use_right", "free_limit"}}));
}

TEST_F(CloudApiTest, SendGetTakesTheHttpStatusWhenTheBodyHasNone) {
    cloud.server.route("GET", "/x",
                       [](const auto&) { return HttpAnswer::json(R"({"code":0,"data":{"a":1}})"); });
    // A status of 0 in the body is a value and not a missing one, so it is kept and the reply
    // counts as failed. Only the reply of "/x", which has no status field, takes the 200 from
    // HTTP.
    cloud.server.route("GET", "/y", [](const auto&) { return HttpAnswer::json(R"({"status":0,"code":0})"); });
    auto x = testenv::runOnCloud(pelk::sendGET("/x", {{"k", "v"}}));
    ASSERT_TRUE(x->succeeded());
    EXPECT_EQ(x->value->status, 200);
    EXPECT_FALSE(x->value->isFail());
    EXPECT_EQ(x->value->toString(), R"(data:{"a":1})");
    auto y = testenv::runOnCloud(pelk::sendGET("/y"));
    EXPECT_EQ(y->value->status, 0);
    EXPECT_TRUE(y->value->isFail());
}

TEST_F(CloudApiTest, ProgressReportToAnUnreachableHostEndsNormally) {
    ::setenv("PELK_DAILY_CLOUD_HOST", ("http://127.0.0.1:" + std::to_string(testenv::closedPort())).c_str(),
             1);
    pelk::Config::setEnv("daily");
    // The connection is refused, and the report must swallow that: the coroutine ends normally
    // instead of throwing to its caller.
    auto outcome = testenv::runOnCloud(pelk::reportUserAct(12, "f1", "PLAY"));
    EXPECT_TRUE(outcome->succeeded());
}

// How each call ends on a reply it cannot read.
enum class Ending { fails, notMap, normal };

// Stores the response through a shared pointer, so that calls with a result fit the same void
// signature as the others. Both parameters are taken by value and therefore live in the coroutine
// frame across the suspension. If the task throws, the target stays untouched.
toolkit::Task<void> envelopeOf(toolkit::Task<pelk::CloudResponse> task,
                               std::shared_ptr<pelk::CloudResponse> out) {
    *out = co_await std::move(task);
}

TEST_F(CloudApiTest, RepliesOfTheWrongKindEndEachCallAsItSays) {
    const std::vector<std::pair<std::string, HttpAnswer>> bodies = {
        {"not JSON", HttpAnswer::notJson()},
        {"truncated", HttpAnswer::truncated()},
        {"wrong kind", HttpAnswer::wrongKinds()},
        {"a list", HttpAnswer::json(R"([{"code":0}])")},
    };
    struct Call {
        std::string name, method, path;
        Ending ending;
        // Gets the envelope to fill. Only the two send calls use it; the others ignore it, as just
        // their ending is checked.
        std::function<toolkit::Task<void>(std::shared_ptr<pelk::CloudResponse>)> run;
    };
    const std::vector<Call> calls = {
        {"sendGET", "GET", "/list", Ending::notMap,
         [](auto out) { return envelopeOf(pelk::sendGET("/list"), out); }},
        {"sendPOST", "POST", "/1/clouddrive/series/tab/list", Ending::notMap,
         [](auto out) { return envelopeOf(pelk::sendPOST(toolkit::Json::object()), out); }},
        {"requestVideoPlayInfo", "POST", kPlayPath, Ending::fails,
         [](auto) -> toolkit::Task<void> { co_await pelk::requestVideoPlayInfo("f"); }},
        {"getFileInfo", "GET", "/1/clouddrive/file/info", Ending::fails,
         [](auto) -> toolkit::Task<void> { co_await pelk::getFileInfo("f"); }},
        {"getPreviewPlayInfo", "GET", "/1/clouddrive/share/sharepage/video_preview", Ending::fails,
         [](auto) -> toolkit::Task<void> {
             // A local of the coroutine, so it stays alive until the awaited call has finished.
             pelk::MediaSource source;
             source.fid = "f";
             co_await pelk::getPreviewPlayInfo(source);
         }},
        {"getAudioPlayInfo", "GET", "/1/clouddrive/file/audioplay", Ending::fails,
         [](auto) -> toolkit::Task<void> { co_await pelk::getAudioPlayInfo("f"); }},
        {"getAudioPlayList", "GET", "/1/clouddrive/file/advanced_preview", Ending::fails,
         [](auto) -> toolkit::Task<void> { co_await pelk::getAudioPlayList("a.mp3", "after", "f", "0"); }},
        {"reportUserAct", "POST", "/1/clouddrive/behavior/event/report", Ending::normal,
         [](auto) -> toolkit::Task<void> { co_await pelk::reportUserAct(1, "f", "PLAY"); }},
    };
    for (const auto& call : calls) {
        for (const auto& [bodyName, answer] : bodies) {
            SCOPED_TRACE(call.name + " / " + bodyName);
            // One answer is scripted for each run, so every pairing of call and body gets its own
            // reply.
            cloud.server.script(call.method, call.path, answer);
            auto envelope = std::make_shared<pelk::CloudResponse>();
            auto outcome = testenv::runOnCloud(call.run(envelope));
            // Checked first, because a call that is still suspended has neither failed nor
            // succeeded.
            ASSERT_TRUE(outcome->done);
            // This body still parses as a map, so the envelope is read and gives code 0 with empty
            // data. The other three yield no map and end with code -1 and the message.
            const bool readableEnvelope = bodyName == "wrong kind";
            switch (call.ending) {
                case Ending::fails:
                    EXPECT_TRUE(outcome->failed());
                    break;
                case Ending::normal:
                    EXPECT_TRUE(outcome->succeeded());
                    break;
                case Ending::notMap:
                    ASSERT_TRUE(outcome->succeeded());
                    if (readableEnvelope) {
                        EXPECT_EQ(envelope->code, 0);
                        EXPECT_TRUE(envelope->data.empty());
                    } else {
                        EXPECT_EQ(envelope->code, -1);
                        EXPECT_EQ(envelope->message, "resp.data is not Map");
                    }
                    break;
            }
        }
    }
}

}  // namespace
