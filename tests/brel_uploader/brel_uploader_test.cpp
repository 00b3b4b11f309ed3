/*
 * Drives the uploader from both ends: the tests push upload data or router events into the
 * process-wide monitor, and the fake SDK catches what comes out on the method channel. In between,
 * the uploader turns an item into a record, adds the common keys, holds it until the SDK has
 * answered "init", and then sends it. Tests that expect reports flush the test clock before they
 * read them. The last three tests need no uploader and call the text helpers and the resource
 * judger directly.
 */
#include "brel_uploader/brel_uploader.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "brel_uploader/record_text.h"
#include "high_available/performance.h"
#include "tests/brel_uploader/fake_monitoring_sdk.h"
#include "tests/support/test_env.h"
#include "tests/support/wait_for.h"

using brel::BrelUploader;
using toolkit::Json;

namespace {

ha::Performance& monitor() {
    return ha::Performance::instance();
}

// An uploader started on a fake SDK, with a page "/player" on the page stack.
class BrelUploaderTest : public ::testing::Test {
protected:
    // The page is pushed before an uploader exists, so its page view is not in that uploader's
    // queue: the test that queues an error, a blank page and a second page counts exactly 3
    // records.
    void SetUp() override {
        monitor().init({});
        page = std::make_shared<ha::PageInfoData>("1", "/player");
        monitor().pushEvent(std::make_shared<ha::RouterEvent>(ha::RouterEventType::push, page));
    }
    // The window goes to the background: the page's blank check is given up.
    void TearDown() override {
        monitor().pushEvent(std::make_shared<ha::AppStatusEvent>(ha::AppStatusEventType::disappear));
    }

    // Building the uploader is enough to start "init"; most tests never call init() themselves.
    // The Json's keys appear in the records as they are, "3.7.3" fills three version keys and
    // "5.1.0" becomes w_rel, while the uid is seen in the "init" arguments.
    std::unique_ptr<BrelUploader> makeUploader(brel::BrelSettings settings = {}) {
        return std::make_unique<BrelUploader>(Json{{"bver", "5.1.0"}, {"player_type", "video"}}, "3.7.3",
                                              "3.7.3", "5.1.0", std::optional<std::string>("uid-9"),
                                              settings);
    }

    // Starts an uploader whose SDK has answered, and forgets the page view of SetUp.
    std::unique_ptr<BrelUploader> readyUploader() {
        auto uploader = makeUploader();
        // Answering first and flushing second lets the flush deliver the answer, so the test's own
        // records go out at once instead of queuing.
        sdk.answerInit();
        testenv::clock().flush();
        return uploader;
    }

    // The flush lets the record reach the fake, so a caller may read reports() straight after this
    // returns.
    void upload(std::shared_ptr<ha::BaseUploadData> item) {
        monitor().dataCenter().push(std::move(item));
        testenv::clock().flush();
    }

    // Holds for default settings and while the page of SetUp is the current one: a second page
    // would change w_url and raise wl_pgcnt to "2", and a settings id would replace
    // "flutter_default".
    Json commonKeys() const {
        return {{"k_crver", "3.7.3"},       {"crver", "3.7.3"},
                {"wk_engine_ver", "3.7.3"}, {"log_src", "flutter"},
                {"sdk_ver", "2.0.13"},      {"w_bid", "flutter_default"},
                {"w_url", "/player"},       {"w_rel", "5.1.0"},
                {"wl_pgcnt", "1"},          {"w_frmid", std::to_string(page->frameId)},
                {"bver", "5.1.0"},          {"player_type", "video"}};
    }

    testsdk::FakeMonitoringSdk sdk;
    std::shared_ptr<ha::PageInfoData> page;
};

// The fixed 42 ms is where the expected w_rt of "42" comes from. A status of -1 stands for a
// request that never opened and is reported as "Error".
std::shared_ptr<ha::RequestUploadData> request(std::string url, int status, std::string message = {}) {
    auto data = std::make_shared<ha::RequestUploadData>();
    data->url = std::move(url);
    data->method = "GET";
    data->status = status;
    data->message = std::move(message);
    data->durationMs = 42;
    return data;
}

TEST_F(BrelUploaderTest, EachUploadDataBecomesItsRecordWithTheExactKeys) {
    struct Case {
        const char* name;
        // Builds the items when the case runs; there are several where the earlier ones only
        // prepare the last.
        std::function<std::vector<std::shared_ptr<ha::BaseUploadData>>()> make;
        const char* logType;  // nullptr: nothing is sent
        // Only the keys peculiar to this record; the loop below merges the common ones in.
        Json keys;
    };
    const std::vector<Case> cases = {
        {"page view",
         [] {
             return std::vector<std::shared_ptr<ha::BaseUploadData>>{std::make_shared<ha::PageUpdateData>()};
         },
         "flupv", Json::object()},
        {"error",
         [] {
             // The label picks both the type and the prefix: this one gives w_type "2" and
             // "Error|", the widget label in the next case "0" and "ErrorWidget|".
             return std::vector<std::shared_ptr<ha::BaseUploadData>>{
                 std::make_shared<ha::ExceptionUploadData>("boom", "at main", "Flutter_Error")};
         },
         "fluerr", Json{{"w_type", "2"}, {"w_msg", "Error|boom"}, {"stack", "at main"}}},
        {"widget error",
         [] {
             return std::vector<std::shared_ptr<ha::BaseUploadData>>{
                 std::make_shared<ha::ExceptionUploadData>("bad", "", "FLUTTER_ERROR_WIDGET")};
         },
         "fluerr", Json{{"w_type", "0"}, {"w_msg", "ErrorWidget|bad"}, {"stack", ""}}},
        {"full time line",
         [] {
             auto data = std::make_shared<ha::PageTimeLineUploadData>();
             // A point's name gets the prefix "wl_" and its number travels as text, so fp at 10
             // becomes wl_fp "10".
             data->timePoints = {{"fp", 10}, {"fcp", 20}, {"tti", 30}};
             data->firstStart = true;
             return std::vector<std::shared_ptr<ha::BaseUploadData>>{data};
         },
         "fluperf", Json{{"wl_fp", "10"}, {"wl_fcp", "20"}, {"wl_tti", "30"}, {"wk_first_start", "1"}}},
        {"time line without fcp",
         [] {
             auto data = std::make_shared<ha::PageTimeLineUploadData>();
             // Without fcp the whole time line is held back, rather than sent with a key missing.
             data->timePoints = {{"fp", 10}, {"tti", 30}};
             return std::vector<std::shared_ptr<ha::BaseUploadData>>{data};
         },
         nullptr, Json()},
        {"scroll after frame rates",
         [] {
             // Frame rates send nothing themselves; they are gathered until a scroll reports their
             // mean, here (58.0 + 61.0) / 2 = 59.5. The scroll's jank time goes out as c1.
             auto a = std::make_shared<ha::FrameFpsUploadData>();
             a->fps = 58.0;
             auto b = std::make_shared<ha::FrameFpsUploadData>();
             b->fps = 61.0;
             auto nan = std::make_shared<ha::FrameFpsUploadData>();
             // Must be left out of the mean: counted in, it would turn the whole result into NaN.
             nan->fps = std::numeric_limits<double>::quiet_NaN();
             auto scroll = std::make_shared<ha::ScrollUploadData>();
             scroll->scrollTimeMs = 900;
             scroll->jankTimeMs = 33;
             return std::vector<std::shared_ptr<ha::BaseUploadData>>{a, b, nan, scroll};
         },
         "fpsavg", Json{{"wk_scolling", "1"}, {"wl_fps", "59.5"}, {"c1", "33"}}},
        {"scroll without frame rates",
         [] {
             // Runs on the same uploader right after the case above, so it also shows that a
             // scroll uses up the rates it reported: left-over rates would produce a record here.
             return std::vector<std::shared_ptr<ha::BaseUploadData>>{
                 std::make_shared<ha::ScrollUploadData>()};
         },
         nullptr, Json()},
        {"jank",
         [] {
             auto data = std::make_shared<ha::JankUploadData>();
             // Rounded to one decimal, not cut: 23.456 becomes "23.5". The offsets are written as
             // one text in map form.
             data->fps = 23.456;
             data->startOffsets = ha::ScrollOffsets{{7, 45.0}, {9, 12.5}};
             return std::vector<std::shared_ptr<ha::BaseUploadData>>{data};
         },
         "fpsblock", Json{{"wl_fps", "23.5"}, {"wk_start_offset", "{7: 45.0, 9: 12.5}"}}},
        {"api request",
         [] {
             // The address is split: w_res keeps scheme, host, port and path, the query goes to
             // w_param, and the fragment "#top" is dropped. The next case has no query and so no
             // w_param key at all.
             return std::vector<std::shared_ptr<ha::BaseUploadData>>{
                 request("https://api.test:8443/v1/info?fid=3#top", 200, "status 200: OK")};
         },
         "fluapi",
         Json{{"w_res", "https://api.test:8443/v1/info"},
              {"w_rc", "200"},
              {"w_rt", "42"},
              {"w_method", "GET"},
              {"w_msg", "status 200: OK"},
              {"w_param", "fid=3"}}},
        {"api request that never opened",
         [] { return std::vector<std::shared_ptr<ha::BaseUploadData>>{request("https://api.test/v1", -1)}; },
         "fluapi",
         Json{{"w_res", "https://api.test/v1"},
              {"w_rc", "Error"},
              {"w_rt", "42"},
              {"w_method", "GET"},
              {"w_msg", ""}}},
        {"failed image",
         [] {
             // An image address makes this a resource record instead of an api record, whatever
             // the case of its extension, and it carries no w_msg.
             return std::vector<std::shared_ptr<ha::BaseUploadData>>{
                 request("https://cdn.test/a/b.PNG", 404)};
         },
         "flures",
         Json{{"w_type", "1"},
              {"w_res", "https://cdn.test/a/b.PNG"},
              {"w_rc", "404"},
              {"w_rt", "42"},
              {"w_method", "GET"}}},
        {"loaded image",
         [] {
             // Same kind of address as above, but a status of 200: only images that failed are
             // reported.
             return std::vector<std::shared_ptr<ha::BaseUploadData>>{
                 request("https://cdn.test/a/b.png", 200)};
         },
         nullptr, Json()},
        {"blank page",
         [] {
             return std::vector<std::shared_ptr<ha::BaseUploadData>>{std::make_shared<ha::BlankUploadData>()};
         },
         "flubkpg", Json::object()},
        {"frame buckets",
         [] {
             return std::vector<std::shared_ptr<ha::BaseUploadData>>{std::make_shared<ha::FpsUploadData>()};
         },
         nullptr, Json()},
    };
    auto uploader = readyUploader();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The reports of all cases pile up in one fake, so a case is judged by how far the list
        // has grown.
        const auto before = sdk.reports().size();
        for (auto& item : c.make()) upload(item);
        if (!c.logType) {
            EXPECT_EQ(sdk.reports().size(), before);
            continue;
        }
        // Exactly one record even where several items went in. It also stops the test here, since
        // back() would otherwise show an earlier case's report.
        ASSERT_EQ(sdk.reports().size(), before + 1);
        Json expected = c.keys;
        const Json common = commonKeys();
        for (const auto& [key, value] : common.items()) expected[key] = value;
        // Compares the whole record, so an unexpected extra key fails just as a missing one does.
        EXPECT_EQ(sdk.reports().back(), (Json{{"logType", c.logType}, {"data", expected}}));
    }
}

TEST_F(BrelUploaderTest, InitIsCalledOnceWithTheSettingsSecret) {
    // The first setting comes back as w_bid in the last check, the second as appSecret in the
    // "init" call.
    auto uploader = makeUploader({"abcd1234-abcd1234", "0011223344556677"});
    testenv::clock().flush();
    // Asks for a second "init" while the first is still unanswered; the fake must nevertheless see
    // a single call.
    testenv::waitFor(uploader->init());
    testenv::clock().flush();
    ASSERT_EQ(sdk.initCalls().size(), 1u);
    EXPECT_EQ(sdk.initCalls()[0], (Json{{"appId", "pelk-cloud-disk-pc"},
                                        {"appSecret", "0011223344556677"},
                                        {"prd", ""},
                                        {"bver", ""},
                                        {"uid", "uid-9"},
                                        {"intl", false},
                                        {"isPelk", true}}));
    sdk.answerInit();
    testenv::clock().flush();
    upload(std::make_shared<ha::BlankUploadData>());
    EXPECT_EQ(sdk.reports().back()["data"]["w_bid"], "abcd1234-abcd1234");
}

TEST_F(BrelUploaderTest, RecordsBeforeInitAnswersGoOutAfterItInOrderWithTheirPage) {
    auto uploader = makeUploader();
    upload(std::make_shared<ha::ExceptionUploadData>("one", "", "FLUTTER_ERROR"));
    upload(std::make_shared<ha::BlankUploadData>());
    // A later page change does not move the queued records to the new page.
    monitor().pushEvent(std::make_shared<ha::RouterEvent>(ha::RouterEventType::push,
                                                          std::make_shared<ha::PageInfoData>("2", "/b")));
    testenv::clock().flush();
    EXPECT_TRUE(sdk.reports().empty());
    // The error, the blank page, and the page view that the push of "/b" caused.
    EXPECT_EQ(uploader->queuedRecords(), 3u);

    sdk.answerInit();
    testenv::clock().flush();
    ASSERT_EQ(sdk.reports().size(), 3u);
    EXPECT_EQ(sdk.reports()[0]["logType"], "fluerr");
    // The page keys are taken when a record is queued, not when it is sent: "/b" is already the
    // current page by now, yet this record keeps "/player".
    EXPECT_EQ(sdk.reports()[0]["data"]["w_url"], "/player");
    EXPECT_EQ(sdk.reports()[1]["logType"], "flubkpg");
    EXPECT_EQ(sdk.reports()[2]["logType"], "flupv");
    EXPECT_EQ(sdk.reports()[2]["data"]["w_url"], "/b");
    EXPECT_EQ(sdk.reports()[2]["data"]["wl_pgcnt"], "2");
    EXPECT_EQ(uploader->queuedRecords(), 0u);
}

TEST_F(BrelUploaderTest, AFailedInitKeepsTheQueueBoundedDroppingTheOldest) {
    auto uploader = makeUploader();
    sdk.failInit();
    testenv::clock().flush();
    // The messages are the numbers 0, 1, 2 and so on, because equal errors would be suppressed as
    // repeats and never fill the queue. Five more than the limit must mean five dropped.
    for (std::size_t i = 0; i < BrelUploader::kQueueLimit + 5; ++i) {
        monitor().dataCenter().push(std::make_shared<ha::ExceptionUploadData>(std::to_string(i), "", "x"));
    }
    // A failed "init" leaves the uploader collecting: it neither sends nor throws the queue away.
    EXPECT_FALSE(uploader->initialised());
    EXPECT_EQ(uploader->queuedRecords(), BrelUploader::kQueueLimit);
    EXPECT_EQ(uploader->droppedRecords(), 5u);
    EXPECT_TRUE(sdk.reports().empty());
}

TEST_F(BrelUploaderTest, TheSameErrorIsSentOncePerIntervalAndAgainAfterAPageView) {
    auto uploader = readyUploader();
    const auto before = sdk.reports().size();
    auto error = [] { return std::make_shared<ha::ExceptionUploadData>("boom", "", "Flutter_Error"); };
    upload(error());
    // One millisecond short of the 5000 ms interval, so the next error is swallowed.
    testenv::clock().advance(4999);
    upload(error());
    EXPECT_EQ(sdk.reports().size(), before + 1);
    // Another label is another key.
    upload(std::make_shared<ha::ExceptionUploadData>("boom", "", "FLUTTER_EXCEPTION"));
    EXPECT_EQ(sdk.reports().size(), before + 2);
    // Now 5000 ms have passed since the error that was sent. The swallowed one at 4999 ms must not
    // have restarted the interval, or this error would be held back too.
    testenv::clock().advance(1);
    upload(error());
    EXPECT_EQ(sdk.reports().size(), before + 3);

    upload(std::make_shared<ha::PageUpdateData>());
    upload(error());
    // Two more than before: the page view itself, and the error, which goes out at once because a
    // page view makes the uploader forget the errors it has sent.
    EXPECT_EQ(sdk.reports().size(), before + 5);
    EXPECT_EQ(sdk.reports().back()["logType"], "fluerr");
}

TEST_F(BrelUploaderTest, SecretsInQueriesNeverLeaveAndLongTextsAreCut) {
    auto uploader = readyUploader();
    // The page name carries a query of its own, which reaches the records as w_query and so needs
    // the same masking as a request's.
    monitor().pushEvent(std::make_shared<ha::RouterEvent>(
        ha::RouterEventType::push, std::make_shared<ha::PageInfoData>("2", "/note?token=T0K&id=5")));
    upload(request("https://api.test/v1?id=1&access_token=SECRET1&sign=SECRET2&cookie=SECRET3", 200));
    // Here the token sits in the message text and not in the request's address, so masking the
    // address alone would let it through.
    upload(request("https://api.test/v1", -1, "cannot open https://api.test/v1?token=SECRET4"));
    upload(std::make_shared<ha::ExceptionUploadData>(std::string(6000, 'm'), std::string(5120, 's'), "x"));

    for (const auto& report : sdk.reports()) {
        // Searching the dumped report covers all of its keys, including ones this test does not
        // name.
        const auto text = report.dump();
        for (const char* secret : {"T0K", "SECRET1", "SECRET2", "SECRET3", "SECRET4"}) {
            EXPECT_EQ(text.find(secret), std::string::npos) << secret << " in " << text;
        }
    }
    // The last three reports are the two requests and the error, in that order, so this is the
    // first request. Masking keeps the parameter names and the harmless id, and replaces only the
    // secret values.
    const auto& api = sdk.reports()[sdk.reports().size() - 3]["data"];
    EXPECT_EQ(api["w_query"], "token=***&id=5");
    EXPECT_EQ(api["w_param"], "id=1&access_token=***&sign=***&cookie=***");
    const auto& error = sdk.reports().back()["data"];
    // The message of 6000 characters is cut to the limit of 5120, while the stack, exactly at the
    // limit, stays whole.
    EXPECT_EQ(error["w_msg"].get<std::string>().size(), 5120u);
    EXPECT_EQ(error["stack"].get<std::string>().size(), 5120u);
}

TEST(RecordText, CutsAtUtf16UnitsWithoutSplittingAPair) {
    const std::string face = "\xF0\x9F\x98\x80";  // one character, two UTF-16 units
    const std::string han = "\xE4\xB8\xAD";       // one character, one unit
    struct Case {
        const char* name;
        std::string text;
        std::size_t max;
        std::string expected;
    };
    // The limit counts UTF-16 units although the text is UTF-8. Three han characters are 9 bytes
    // but 3 units, so a limit of 2 keeps 6 bytes. After "abcd" one unit is left, too little for
    // the pair; after "abc" the pair fills units 4 and 5 and only the "x" goes.
    const std::vector<Case> cases = {
        {"short", "abc", 5, "abc"},
        {"exactly the limit", "abcde", 5, "abcde"},
        {"one over", "abcdef", 5, "abcde"},
        {"three-byte characters count one each", han + han + han, 2, han + han},
        {"a pair across the limit is dropped whole", "abcd" + face, 5, "abcd"},
        {"a pair inside the limit stays", "abc" + face + "x", 5, "abc" + face},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(brel::cutText(c.text, c.max), c.expected);
    }
}

TEST(RecordText, ValuesTakeTheirDefaultTextForm) {
    // A double keeps its decimal point even when whole, an integer has none, and a text comes
    // without JSON quotes.
    EXPECT_EQ(brel::textOf(Json(12.0)), "12.0");
    EXPECT_EQ(brel::textOf(Json(12.5)), "12.5");
    EXPECT_EQ(brel::textOf(Json(7)), "7");
    EXPECT_EQ(brel::textOf(Json(true)), "true");
    EXPECT_EQ(brel::textOf(Json("t")), "t");
    EXPECT_EQ(brel::oneDecimal(59.94), "59.9");
}

TEST(BrelDefaultResourceJudger, OnlyImagePathsAreResources) {
    struct Case {
        const char* url;
        int expected;
    };
    // Only the last path segment counts, without regard to case and with anything from ";" or "?"
    // on ignored. So "/a.png/c" is no image, though a bare "/.png" is one; an address without a
    // path gives -1.
    for (const auto& c : {Case{"https://h/a/b.PNG;x", 1}, Case{"https://h/a/b.webp?x=1", 1},
                          Case{"https://h/a/b", -1}, Case{"https://h/a.png/c", -1}, Case{"https://h", -1},
                          Case{"https://h/.png", 1}, Case{"https://h/a/b.mp4", -1}}) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(brel::brelDefaultResourceJudger(c.url, std::nullopt), c.expected);
    }
}

}  // namespace
