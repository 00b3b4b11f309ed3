/*
 * Follows monitoring data from the Brel facade to the JSON lines that the SDK plug-in writes, and
 * checks the table of codes and categories on its own. The fixture joins plug-in, uploader and
 * performance monitor. A pushed page then supplies the keys common to the facade's records, while
 * each call adds its own. Because records wait in queues on the way, tests read the file only
 * after both flushes in records(). Two tests also check that sensitive query values are masked
 * before they are written.
 */
#include "pelk_video_paly/brel/brel.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "brel_uploader/brel_uploader.h"
#include "high_available/performance.h"
#include "plugins/app_monitor_plugin.h"
#include "tests/support/test_env.h"
#include "toolkit/json/json_parse.h"

using pelk::Brel;
using pelk::BrelCode;
using pelk::Monitor;
using toolkit::Json;

namespace {

TEST(BrelCode, EveryValueMapsToItsCategory) {
    // Rows follow the enum's declaration order, while categories need not rise with it:
    // noteDestroy is row 14 with 118, and webviewSupport is row 15 with 116.
    const std::vector<std::pair<BrelCode, int>> table = {
        {BrelCode::videoInfo, 100},
        {BrelCode::fileInfo, 101},
        {BrelCode::videoPlay, 102},
        {BrelCode::videoClose, 103},
        {BrelCode::subtitleList, 104},
        {BrelCode::subtitleDownloadInfo, 105},
        {BrelCode::subtitleFileDownload, 106},
        {BrelCode::memory, 109},
        {BrelCode::apiRequest, 110},
        {BrelCode::launch, 111},
        {BrelCode::videoPolling, 112},
        {BrelCode::aiDoc, 113},
        {BrelCode::noteCreate, 114},
        {BrelCode::noteLoad, 115},
        {BrelCode::noteDestroy, 118},
        {BrelCode::webviewSupport, 116},
        {BrelCode::webviewCrash, 117},
        {BrelCode::userSelectOptions, 119},
        {BrelCode::kestelSpeedInfo, 123},
        {BrelCode::kestelSeekInfo, 127},
        {BrelCode::hdr, 124},
        {BrelCode::webviewTrovWinCreate, 125},
        {BrelCode::webviewTrovWinFallback, 126},
    };
    ASSERT_EQ(table.size(), 23u);
    for (std::size_t i = 0; i < table.size(); ++i) {
        const auto [code, category] = table[i];
        SCOPED_TRACE(std::string(pelk::MolvexExt::name(code)));
        // An enumerator inserted in the middle shifts the later ones, so this check fails from
        // that row on. The category check would not notice the shift.
        EXPECT_EQ(static_cast<std::size_t>(code), i) << "declaration order";
        EXPECT_EQ(pelk::MolvexExt::codeValue(code), category);
    }
}

// The whole way out: facade, monitor, uploader and the monitoring SDK plug-in, whose
// file of JSON lines the test reads.
class BrelPipeline : public ::testing::Test {
protected:
    void SetUp() override {
        plugin = std::make_unique<plugins::AppMonitorPlugin>(dir.filePath("records.jsonl"));
        uploader = std::make_unique<brel::BrelUploader>(Json{{"player_type", "video"}}, "3.7.3", "3.7.3",
                                                        "5.1.0", std::nullopt, brel::BrelSettings{});
        ha::Performance::instance().init({});
        // Work queued by the setup runs now, so that it does not mix with what a test triggers.
        testenv::clock().flush();
    }
    // The window goes to the background: a pushed page's blank check is given up.
    void TearDown() override {
        ha::Performance::instance().pushEvent(
            std::make_shared<ha::AppStatusEvent>(ha::AppStatusEventType::disappear));
    }

    // The records written so far, as the SDK received them.
    std::vector<Json> records() {
        // The order matters: the clock first runs the pending work that hands records to the
        // plug-in, and the plug-in then writes them out. The other way round, records released by
        // the clock could miss the file.
        testenv::clock().flush();
        plugin->flush();
        QFile file(dir.filePath("records.jsonl"));
        // ASSERT_TRUE contains a plain return and does not compile in a function that returns a
        // value, so a failed open is only recorded here.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        std::vector<Json> lines;
        for (const auto& line : file.readAll().split('\n')) {
            // Splitting text that ends in a newline leaves an empty last piece, which is not JSON
            // and must not reach the parser.
            if (!line.isEmpty()) lines.push_back(toolkit::parseJson(line.toStdString()));
        }
        return lines;
    }

    // Members are destroyed in reverse order, so uploader and plug-in are gone before the
    // directory holding their file is removed.
    QTemporaryDir dir;
    std::unique_ptr<plugins::AppMonitorPlugin> plugin;
    std::unique_ptr<brel::BrelUploader> uploader;
};

// The common keys of the page "/player?id=7&token=SECRET" pushed by the fixture.
Json withCommonKeys(Json keys, std::uint64_t frameId) {
    // The pushed address is split at the question mark: the path goes to w_url and the rest to
    // w_query, where the token's value is masked but its name stays. Values are strings
    // throughout, the frame id and page count included.
    const Json common = {{"k_crver", "3.7.3"},
                         {"crver", "3.7.3"},
                         {"wk_engine_ver", "3.7.3"},
                         {"log_src", "flutter"},
                         {"sdk_ver", "2.0.13"},
                         {"w_bid", "flutter_default"},
                         {"w_url", "/player"},
                         {"w_rel", "5.1.0"},
                         {"wl_pgcnt", "1"},
                         {"w_frmid", std::to_string(frameId)},
                         {"w_query", "id=7&token=***"},
                         {"player_type", "video"}};
    for (const auto& [key, value] : common.items()) keys[key] = value;
    return keys;
}

TEST_F(BrelPipeline, EachCallWritesExactlyOneFluidxRecordWithItsKeys) {
    auto page = std::make_shared<ha::PageInfoData>("1", "/player?id=7&token=SECRET");
    // The page has to be pushed before the first call, because its path, query and frame id are
    // expected in each record below.
    ha::Performance::instance().pushEvent(std::make_shared<ha::RouterEvent>(ha::RouterEventType::push, page));

    // c3 is left unset on purpose and has no key in the expected record. Of the custom values, b1
    // and b3 become w_bl1 and w_bl3, while b6 and x are dropped.
    Monitor full;
    full.msg = "接口请求耗时";
    full.code = BrelCode::kestelSeekInfo;
    full.cost = 12.0;
    full.c1 = "fid-1";
    full.c2 = 3;
    full.c4 = 0.25;
    full.data = ha::CustomValues{{"b1", "one"}, {"b3", "three"}, {"b6", "ignored"}, {"x", "ignored"}};
    // With only a message and a code, the optional keys are absent rather than empty.
    Monitor bare;
    bare.msg = "closed";
    bare.code = BrelCode::noteDestroy;

    const Json fullKeys = {{"msg", "接口请求耗时"}, {"category", "127"}, {"wl_avgv1", "12.0"},
                           {"w_succ", "1"},         {"c1", "fid-1"},     {"c2", "3"},
                           {"c4", "0.25"},          {"w_bl1", "one"},    {"w_bl3", "three"}};
    // A failed call differs from a successful one in w_succ alone; the category stays the same.
    Json fullFailed = fullKeys;
    fullFailed["w_succ"] = "0";
    const Json bareKeys = {{"msg", "closed"}, {"category", "118"}, {"w_succ", "1"}};
    Json bareFailed = bareKeys;
    bareFailed["w_succ"] = "0";

    struct Case {
        const char* name;
        std::function<void()> call;
        Json keys;
    };
    // The lambdas hold full and bare by reference, so both must outlive the loop that calls them.
    const std::vector<Case> cases = {
        {"success", [&] { Brel::success(full); }, fullKeys},
        {"fail", [&] { Brel::fail(full); }, fullFailed},
        {"event true", [&] { Brel::event(true, full); }, fullKeys},
        {"event false", [&] { Brel::event(false, full); }, fullFailed},
        {"only msg and code", [&] { Brel::success(bare); }, bareKeys},
        {"only msg and code, failed", [&] { Brel::event(false, bare); }, bareFailed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The file grows from case to case, so each call is measured against the count just before
        // it.
        const auto before = records().size();
        c.call();
        const auto after = records();
        ASSERT_EQ(after.size(), before + 1);
        // Whole objects are compared, so an unexpected extra key fails the case just as a missing
        // one does.
        EXPECT_EQ(after.back(),
                  (Json{{"logType", "fluidx"}, {"data", withCommonKeys(c.keys, page->frameId)}}));
        EXPECT_EQ(after.back().dump().find("SECRET"), std::string::npos);
    }
}

TEST_F(BrelPipeline, LogErrorWritesAnErrorRecordOfItsTypeWord) {
    Brel::logError("boom", "at main", "Flutter_Error");
    Brel::logError("engine stalled", "", "kestel");
    const auto lines = records();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["logType"], "fluerr");
    EXPECT_EQ(lines[0]["data"]["w_type"], "2");
    // The written message is the given one with "Error|" in front, whichever type word was passed.
    EXPECT_EQ(lines[0]["data"]["w_msg"], "Error|boom");
    EXPECT_EQ(lines[0]["data"]["stack"], "at main");
    EXPECT_EQ(lines[1]["data"]["w_msg"], "Error|engine stalled");
}

TEST_F(BrelPipeline, RequestSecretsNeverReachTheFile) {
    auto request = std::make_shared<ha::RequestUploadData>();
    // The cookie's value holds an encoded equals sign, %3D, so masking has to cover everything up
    // to the next ampersand.
    request->url = "https://api.test/v1/play?fid=3&token=TOKEN1&cookie=BDUSS%3DCOOKIE1&sign=SIGN1";
    request->method = "GET";
    request->status = 200;
    request->message = "status 200: OK";
    request->headers = std::map<std::string, std::string>{{"Cookie", "BDUSS=COOKIE2"}};
    ha::Performance::instance().dataCenter().push(request);
    const auto lines = records();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["logType"], "fluapi");
    EXPECT_EQ(lines[0]["data"]["w_param"], "fid=3&token=***&cookie=***&sign=***");
    // The raw bytes are searched as well, since the Cookie header would not show up in the one
    // field compared above. The call to records() has already flushed the file.
    QFile file(dir.filePath("records.jsonl"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    for (const char* secret : {"TOKEN1", "COOKIE1", "COOKIE2", "SIGN1"})
        EXPECT_FALSE(text.contains(secret)) << secret;
}

}  // namespace
