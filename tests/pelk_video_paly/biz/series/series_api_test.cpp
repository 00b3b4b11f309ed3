/*
 * Checks what the series requests send and how their answers are read, then the cache for such
 * answers and the choice of backup sources. The request tests run each task to its end against the
 * fake cloud and compare the recorded query or body with the parsed answer; the tasks are expected
 * to succeed even when the service refuses or cannot be reached. The cache tests need no server
 * but move the test clock by hand, because the age of an entry decides whether it goes. The source
 * test resets the singletons so that each case sees its own remote configuration.
 */
#include "pelk_video_paly/biz/series/service/series_api.h"

#include <gtest/gtest.h>

#include <set>

#include "pelk_video_paly/biz/series/service/series_cache.h"
#include "pelk_video_paly/config/cms_service.h"
#include "pelk_video_paly/config/config.h"
#include "tests/pelk_video_paly/support/cloud_env.h"
#include "tests/support/test_env.h"
#include "toolkit/core/singletons.h"

namespace pelk {
namespace series_api_test {

using fake_cloud::HttpAnswer;
using toolkit::Json;

constexpr const char* kApiTabListPath = "/1/clouddrive/series/tab/list";
constexpr const char* kApiPagePath = "/2/clouddrive/file/current/list";

// The query keys a call sets itself, without the ones every cloud request carries.
std::map<std::string, std::string> ownQuery(const fake_cloud::HttpRequest& request) {
    // Dropping these keys lets a test compare the whole map, so a key sent by mistake fails it
    // just as a missing one does.
    static const std::set<std::string> common = {"trov_param_str", "fr", "pr", "ve"};
    std::map<std::string, std::string> out;
    // Items are read fully decoded, so values such as "d1,d2" or "l_shot_at:desc" compare as plain
    // text however the URL encoded them.
    for (const auto& [key, value] : request.query.queryItems(QUrl::FullyDecoded))
        if (!common.contains(key.toStdString())) out[key.toStdString()] = value.toStdString();
    return out;
}

class SeriesApiTest : public ::testing::Test {
protected:
    testenv::CloudEnv cloud;

    // Tests that script no answer of their own, such as those on "series_trip", run on these
    // fixtures.
    SeriesApiTest() { cloud.installFixtures(); }
};

TEST_F(SeriesApiTest, TabListAsksForThreeLevelsAroundTheVideoAndReadsHeaderAndTabs) {
    cloud.server.script("POST", kApiTabListPath, HttpAnswer::json(R"({"status":200,"code":0,"data":{
                            "series_info":{"series_id":"s1","series_name":"剧","source":"qq"},
                            "tabs":[{"tab_id":"t1","name":"第一季","selected":true,
                                     "sub_tabs":[{"tab_id":"t2","name":"上"}]}]}})"));
    auto outcome = testenv::runOnCloud(requestSeriesTabList("v1", "s1", true));

    ASSERT_TRUE(outcome->succeeded());
    // A reference into the outcome, which has to stay alive for the checks below.
    const auto& answer = *outcome->value;
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->isFail());
    EXPECT_EQ(answer->seriesInfo.seriesName, "剧");
    ASSERT_EQ(answer->tabs.size(), 1u);
    ASSERT_EQ(answer->tabs[0]->subTabs.size(), 1u);
    // A child refers to its parent weakly, so lock() gives t1 as long as the answer that owns it
    // is held.
    EXPECT_EQ(answer->tabs[0]->subTabs[0]->parentTab.lock(), answer->tabs[0]);
    const auto sent = Json::parse(cloud.server.requestsTo(kApiTabListPath).at(0).body.toStdString());
    // The body is compared as a whole. The third argument, true, is what adds
    // fetch_video_update_at with the value 1.
    EXPECT_EQ(sent, (Json{{"series_id", "s1"},
                          {"size", 10},
                          {"support_tab_level", 3},
                          {"cur_fid", "v1"},
                          {"fetch_video_update_at", 1}}));
}

// The children come with the answer: the known ones are not sent back.
TEST_F(SeriesApiTest, ASubTabRequestSendsTheTabWithoutItsChildren) {
    // The tab is given with a known child, t2, which must be gone from the body that is sent.
    const Json tab = {{"tab_id", "t1"}, {"name", "第一季"}, {"sub_tabs", Json::array({{{"tab_id", "t2"}}})}};
    auto outcome = testenv::runOnCloud(requestSeriesTabList("v1", "series_trip", false, tab));

    ASSERT_TRUE(outcome->succeeded());
    const auto sent = Json::parse(cloud.server.requestsTo(kApiTabListPath).at(0).body.toStdString());
    EXPECT_EQ(sent["tab"], (Json{{"tab_id", "t1"}, {"name", "第一季"}}));
    // With false the key is left out, not sent as 0.
    EXPECT_FALSE(sent.contains("fetch_video_update_at"));
}

TEST_F(SeriesApiTest, PageRequestsSendWhatTheSourceAndTheCursorCallFor) {
    struct Case {
        std::string name;
        SeriesPageQuery query;
        std::map<std::string, std::string> sent;
    };
    // No cursor, folders or bounds are set here, and the expected query has none of their keys,
    // not even with empty values.
    SeriesPageQuery plain;
    plain.direction = "after";
    plain.seriesId = "s1";
    plain.sortRule = "file_name:asc";
    // Sets each optional part: the two folders become one value, "d1,d2", and the numeric bounds
    // become the texts "100" and "900".
    SeriesPageQuery backup;
    backup.direction = "before";
    backup.seriesId = "s2";
    backup.sortRule = "l_shot_at:desc";
    backup.fids = {"d1", "d2"};
    backup.minlShotAt = 100;
    backup.maxlShotAt = 900;
    backup.curFid = "v7";
    backup.curValue = "1750000000000";
    const std::vector<Case> cases = {
        {"normal source, no cursor, no folders",
         plain,
         {{"_size", "25"},
          {"series_id", "s1"},
          {"direction", "after"},
          {"_sort", "file_name:asc"},
          {"cat", "video"},
          {"_fetch_total", "1"}}},
        {"backup source with a cursor and folders",
         backup,
         {{"_size", "25"},
          {"series_id", "s2"},
          {"direction", "before"},
          {"_sort", "l_shot_at:desc"},
          {"cat", "video"},
          {"_fetch_total", "1"},
          {"cur_fid", "v7"},
          {"cur_value", "1750000000000"},
          {"pdir_fids", "d1,d2"},
          {"min_lshot_at", "100"},
          {"max_lshot_at", "900"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The log still holds the request of the case before, so one more than this count is
        // expected.
        const auto before = cloud.server.requestsTo(kApiPagePath).size();
        auto outcome = testenv::runOnCloud(requestSeriesTabVideoList(c.query));
        ASSERT_TRUE(outcome->succeeded());
        const auto requests = cloud.server.requestsTo(kApiPagePath);
        ASSERT_EQ(requests.size(), before + 1);
        EXPECT_EQ(ownQuery(requests.back()), c.sent);
    }
}

TEST_F(SeriesApiTest, APageAnswerHoldsTheCurrentEntryItsListAndTheTotal) {
    // The third element of the list is a text, not a record. It is skipped without spoiling the
    // page, so three elements give two entries.
    cloud.server.script("GET", kApiPagePath, HttpAnswer::json(R"({"status":200,"code":0,
                            "data":{"cur":{"fid":"m"},"list":[{"fid":"x"},{"fid":"y"},"not an entry"]},
                            "metadata":{"_total":42}})"));
    SeriesPageQuery query;
    query.direction = "after";
    auto outcome = testenv::runOnCloud(requestSeriesTabVideoList(query));

    ASSERT_TRUE(outcome->succeeded());
    const auto& answer = *outcome->value;
    ASSERT_TRUE(answer && answer->cur);
    EXPECT_EQ(answer->cur->fid(), "m");
    ASSERT_EQ(answer->list.size(), 2u);
    EXPECT_EQ(answer->list[1]->fid(), "y");
    // The total is read from "metadata", beside "data", and is not the number of entries on the
    // page: 42 against 2.
    EXPECT_EQ(answer->total, 42);
}

// A failed answer is an answer without entries; no answer at all is none. Neither throws.
TEST_F(SeriesApiTest, FailuresNeverThrow) {
    // The refusal carries a list with one element on purpose: with a code other than 0 that list
    // must not be read.
    cloud.server.script("GET", kApiPagePath,
                        HttpAnswer::json(R"({"status":200,"code":31001,"data":{"list":[{}]}})"));
    SeriesPageQuery query;
    query.direction = "after";
    auto refused = testenv::runOnCloud(requestSeriesTabVideoList(query));
    ASSERT_TRUE(refused->succeeded());
    ASSERT_TRUE(*refused->value);
    EXPECT_TRUE((*refused->value)->isFail());
    EXPECT_TRUE((*refused->value)->list.empty());

    ::setenv("PELK_DAILY_CLOUD_HOST", ("http://127.0.0.1:" + std::to_string(testenv::closedPort())).c_str(),
             1);
    // From here on the requests go to the closed local port set above, so no answer arrives at
    // all.
    Config::setEnv("daily");
    auto unreachableTabs = testenv::runOnCloud(requestSeriesTabList("v1", "s1"));
    auto unreachablePage = testenv::runOnCloud(requestSeriesTabVideoList(query));
    ASSERT_TRUE(unreachableTabs->succeeded());
    ASSERT_TRUE(unreachablePage->succeeded());
    EXPECT_FALSE(*unreachableTabs->value);
    EXPECT_FALSE(*unreachablePage->value);
}

// The fixture series lists two of the folder's four videos; the fake cloud pages it.
TEST_F(SeriesApiTest, TheFakeCloudPagesAFixtureSeriesAroundAVideo) {
    SeriesPageQuery after;
    after.direction = "after";
    after.seriesId = "series_trip";
    after.curFid = "drive_v1";
    // Copies the series id; the direction and the cursor are then turned round to look back from
    // the other video.
    SeriesPageQuery before = after;
    before.direction = "before";
    before.curFid = "drive_v4";
    auto later = testenv::runOnCloud(requestSeriesTabVideoList(after));
    auto earlier = testenv::runOnCloud(requestSeriesTabVideoList(before));
    ASSERT_TRUE(later->succeeded() && earlier->succeeded());
    // The first star takes the value of the outcome, the second the answer behind its pointer.
    const auto& laterPage = **later->value;
    ASSERT_TRUE(laterPage.cur);
    EXPECT_EQ(laterPage.cur->fid(), "drive_v1");
    ASSERT_EQ(laterPage.list.size(), 1u);
    EXPECT_EQ(laterPage.list[0]->fid(), "drive_v4");
    // The total counts the whole series with the current video, while the list holds just the one
    // that follows it: drive_v1 and drive_v4 make 2.
    EXPECT_EQ(laterPage.total, 2);
    ASSERT_EQ((*earlier->value)->list.size(), 1u);
    EXPECT_EQ((*earlier->value)->list[0]->fid(), "drive_v1");
}

// Each call creates its own tab answer, so comparing the tabResp pointers tells which stored value
// came back. The other two parts stay null.
CacheValue emptyAnswers() {
    return CacheValue(std::make_shared<CloudVideoSeriesTabListResp>(), nullptr, nullptr);
}

// Looks up v0 to v(upTo - 1) and returns those found by rising number, whatever their age.
std::vector<std::string> keptVideos(const CacheManager& cache, int upTo) {
    std::vector<std::string> kept;
    for (int i = 0; i < upTo; ++i)
        if (cache.get(CacheKey("s", "v" + std::to_string(i)))) kept.push_back("v" + std::to_string(i));
    return kept;
}

// Both ends are included, unlike the bound of keptVideos: videosFrom(20, 40) gives 21 names.
std::vector<std::string> videosFrom(int first, int last) {
    std::vector<std::string> out;
    for (int i = first; i <= last; ++i) out.push_back("v" + std::to_string(i));
    return out;
}

TEST(SeriesCacheTest, PastFortyEntriesTheOlderHalfGoes) {
    // Forty entries still fit and stay whole. The forty-first store drops the 20 oldest, v0 to
    // v19, and leaves the 21 from v20 to v40.
    for (const int stores : {40, 41}) {
        SCOPED_TRACE(stores);
        CacheManager cache;
        for (int i = 0; i < stores; ++i) {
            cache.set(CacheKey("s", "v" + std::to_string(i)), emptyAnswers());
            // Gives each entry an age of its own, so that it is settled which ones are older.
            testenv::clock().advance(1);
        }
        EXPECT_EQ(keptVideos(cache, stores), stores == 40 ? videosFrom(0, 39) : videosFrom(20, 40));
    }
}

// Replacing the answers of a stored key does not make the entry younger.
TEST(SeriesCacheTest, StoringUnderAStoredKeyReplacesItsAnswersAndKeepsItsAge) {
    CacheManager cache;
    const auto first = emptyAnswers();
    cache.set(CacheKey("s", "v0"), first);
    // Brings the cache to exactly 40 entries, v0 being the oldest, so the next new key will start
    // the clearing.
    for (int i = 1; i < 40; ++i) {
        testenv::clock().advance(1);
        cache.set(CacheKey("s", "v" + std::to_string(i)), emptyAnswers());
    }
    testenv::clock().advance(1);
    const auto second = emptyAnswers();
    cache.set(CacheKey("s", "v0"), second);
    // Storing under a known key adds no entry, so the limit is not passed and nothing goes.
    EXPECT_EQ(cache.size(), 40u);
    EXPECT_EQ(cache.get(CacheKey("s", "v0"))->tabResp, second.tabResp);

    testenv::clock().advance(1);
    // The forty-first key drops v0 to v19. Had the replacement made v0 young again, v1 to v20
    // would have gone instead, which is why both v0 and v20 are checked.
    cache.set(CacheKey("s", "v40"), emptyAnswers());
    EXPECT_FALSE(cache.get(CacheKey("s", "v0")));
    EXPECT_TRUE(cache.get(CacheKey("s", "v20")));
}

TEST(SeriesSourceTest, BackupSourcesComeFromRemoteConfigurationOrTheBuiltInList) {
    struct Case {
        std::string name;
        Json remote;  // null: the key is absent
        std::string source;
        bool backup;
    };
    // The built-in list holds "qq" and "wx" but not "upload". A remote list takes its place
    // instead of adding to it, and a list of numbers counts as no list, so "wx" is still a backup
    // source.
    const std::vector<Case> cases = {
        {"absent key, listed source", nullptr, "qq", true},
        {"absent key, other source", nullptr, "upload", false},
        {"remote list", Json::array({"upload"}), "upload", true},
        {"remote list replaces the built-in one", Json::array({"upload"}), "qq", false},
        {"not a list of texts", Json::array({1, 2}), "wx", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the configuration of the case before; otherwise its list would still be there for
        // the next one.
        toolkit::Singletons::resetAll();
        Json config = Json::object();
        if (!c.remote.is_null())
            config["cms_cloud_series_tab_backup_source_list"] =
                Json::array({{{"items", Json::array({{{"value", c.remote}}})}}});
        CMSService::shared().setData(config);
        // Just the source is set, so the answer depends on it and the configuration alone.
        EXPECT_EQ(SeriesInfo{.source = c.source}.isBackupSrc(), c.backup);
    }
}

}  // namespace series_api_test
}  // namespace pelk
