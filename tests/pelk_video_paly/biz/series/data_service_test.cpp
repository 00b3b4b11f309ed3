/*
 * Runs DataService against a scripted cloud and checks which tab each page of videos lands in, in
 * what order, and with which query it was asked for. The fixture's initAroundM starts a series
 * with one tab list and two pages. Tests then extend the lists through findNextVideo or
 * fetchVideoList and read back the tabs and the recorded requests. Scripted answers are used up in
 * the order they were queued, so they must be queued before the call that needs them and in the
 * order of its requests.
 */
#include "pelk_video_paly/biz/series/service/data_service.h"

#include <gtest/gtest.h>

#include "tests/pelk_video_paly/support/cloud_env.h"

namespace pelk {
namespace data_service_test {

using fake_cloud::HttpAnswer;
using toolkit::Json;

constexpr const char* kTabListPath = "/1/clouddrive/series/tab/list";
constexpr const char* kPagePath = "/2/clouddrive/file/current/list";

// The file name is derived from the fid, so a page that continues after "y" is expected to carry
// the cursor "y.mp4". The shooting time stays 0 unless a test gives one.
Json entry(const std::string& fid, std::int64_t shotAt = 0) {
    return {{"fid", fid}, {"file_name", fid + ".mp4"}, {"l_shot_at", shotAt}};
}

Json entries(const std::vector<std::string>& fids) {
    Json out = Json::array();
    for (const auto& fid : fids) out.push_back(entry(fid));
    return out;
}

// The series id is fixed to "s1", which the tests expect again as the id of the root tab. The
// source decides the order of the pages: "upload" is listed by file name, "qq" by shooting time.
HttpAnswer tabAnswer(const Json& tabs, const std::string& source = "upload") {
    const Json body = {{"status", 200},
                       {"code", 0},
                       {"data",
                        {{"series_info", {{"series_id", "s1"}, {"series_name", "旅途"}, {"source", source}}},
                         {"tabs", tabs}}}};
    return HttpAnswer::json(body.dump());
}

// Without a current entry the "cur" key is left out instead of being sent as null.
HttpAnswer pageAnswer(const Json& list, const Json& cur = nullptr) {
    Json data = {{"list", list}};
    if (!cur.is_null()) data["cur"] = cur;
    return HttpAnswer::json(Json{{"status", 200}, {"code", 0}, {"data", data}}.dump());
}

std::vector<std::string> fidsOf(const std::vector<SeriesVideoPtr>& videos) {
    std::vector<std::string> out;
    for (const auto& v : videos) out.push_back(v->fid());
    return out;
}

class DataServiceTest : public ::testing::Test {
protected:
    // Declared before the service, so it is constructed first and destroyed last.
    testenv::CloudEnv cloud;
    DataService service;

    // Starts the series at "m" with the later page "m", x, y and the earlier page
    // answered nearest first as c, b, a.
    void initAroundM(const Json& tabs = Json::array(), const std::string& source = "upload") {
        cloud.server.script("POST", kTabListPath, tabAnswer(tabs, source));
        // The later page is requested first, so its answer is queued first. It also brings the
        // current entry "m", whose time of 500 matches the one given to initData below.
        cloud.server.script("GET", kPagePath, pageAnswer(entries({"x", "y"}), entry("m", 500)));
        // This page is turned round before it goes in front: c, b, a becomes a, b, c, and the
        // whole list reads a, b, c, m, x, y.
        cloud.server.script("GET", kPagePath, pageAnswer(entries({"c", "b", "a"})));
        // A failed ASSERT leaves just this helper, not the test that called it.
        ASSERT_TRUE(testenv::runOnCloud(service.initData("s1", "m", "m.mp4", 500))->succeeded());
    }
    std::vector<fake_cloud::HttpRequest> pageRequests() const { return cloud.server.requestsTo(kPagePath); }
    // Gives null both when nothing follows and when the task failed; the EXPECT tells the two
    // apart.
    SeriesVideoPtr next(const std::string& fid) {
        auto outcome = testenv::runOnCloud(service.findNextVideo(fid));
        EXPECT_TRUE(outcome->succeeded());
        return outcome->succeeded() ? *outcome->value : nullptr;
    }
};

TEST_F(DataServiceTest, ASeriesWithoutTabsListsEarlierPageCurrentAndLaterPageOnItsRootTab) {
    initAroundM();

    ASSERT_TRUE(service.series());
    EXPECT_EQ(service.series()->seriesName, "旅途");
    const auto root = service.selectTab();
    ASSERT_TRUE(root);
    // With no tabs in the answer the root tab is the selected one, and its id is that of the
    // series.
    EXPECT_EQ(root, service.rootTab());
    EXPECT_EQ(root->tabId, "s1");
    EXPECT_EQ(fidsOf(root->videos), (std::vector<std::string>{"a", "b", "c", "m", "x", "y"}));
    EXPECT_EQ(service.allTabs(), std::vector<SeriesTabPtr>{root});
    const auto pages = pageRequests();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].queryValue("direction"), "after");
    EXPECT_EQ(pages[1].queryValue("direction"), "before");
    // Both directions start from the same video. An "upload" source sorts by name, so the cursor
    // value is "m.mp4" and not the shooting time 500.
    for (const auto& page : pages) {
        EXPECT_EQ(page.queryValue("cur_fid"), "m");
        EXPECT_EQ(page.queryValue("cur_value"), "m.mp4");
        EXPECT_EQ(page.queryValue("_sort"), "file_name:asc");
    }
}

TEST_F(DataServiceTest, EntriesGoToTheDeepestSelectedTabOrElseToTheRootTab) {
    struct Case {
        std::string name;
        Json tabs;
        std::string selected;  // the tab that holds the entries
        // The pdir_fids expected in the request; nullopt where the key must be absent.
        std::optional<std::string> folders;
    };
    // The path runs from the root over t1 to t3. Its sibling t2 carries no mark, and t4 is
    // selected too but lies one level higher, so t3 gets the entries. Just its own folders are
    // sent, "d3,d4", without the d1 of its parent.
    const Json deep = Json::array(
        {{{"tab_id", "t1"},
          {"selected", true},
          {"fids", {"d1"}},
          {"sub_tabs", Json::array({{{"tab_id", "t2"}, {"fids", {"d2"}}},
                                    {{"tab_id", "t3"}, {"selected", true}, {"fids", {"d3", "d4"}}}})}},
         {{"tab_id", "t4"}, {"selected", true}}});
    // Nothing is marked here, so the entries fall to the root tab and d1 is not sent as a folder.
    const Json noneSelected = Json::array({{{"tab_id", "t1"}, {"fids", {"d1"}}}, {{"tab_id", "t2"}}});
    const std::vector<Case> cases = {
        {"the selected path of three levels", deep, "t3", "d3,d4"},
        {"tabs of which none is selected", noneSelected, "s1", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases share one service, so it is reset before each of them.
        service.resetData();
        // The request log goes on growing across the cases, so the two new pages are counted from
        // here.
        const auto before = pageRequests().size();
        initAroundM(c.tabs);
        ASSERT_TRUE(service.selectTab());
        EXPECT_EQ(service.selectTab()->tabId, c.selected);
        EXPECT_EQ(fidsOf(service.selectTab()->videos),
                  (std::vector<std::string>{"a", "b", "c", "m", "x", "y"}));
        for (const auto& tab : service.allTabs()) {
            if (tab != service.selectTab()) {
                EXPECT_TRUE(tab->videos.empty()) << tab->tabId;
            }
        }
        const auto pages = pageRequests();
        ASSERT_EQ(pages.size(), before + 2);
        EXPECT_EQ(pages.back().queryValue("pdir_fids"), c.folders);
    }
}

TEST_F(DataServiceTest, WithoutItsTabListTheSeriesStaysEmptyAndHasNoNextVideo) {
    cloud.server.script("POST", kTabListPath,
                        HttpAnswer::json(R"({"status":200,"code":40001,"message":"no"})"));
    // The refusal arrives as code 40001 under status 200 and does not fail the task; the missing
    // series is what shows it.
    ASSERT_TRUE(testenv::runOnCloud(service.initData("s1", "m", "m.mp4", 0))->succeeded());

    EXPECT_FALSE(service.series());
    EXPECT_FALSE(service.selectTab());
    EXPECT_FALSE(next("m"));
    // Neither the start nor the search for a next video may ask for a page once the tab list was
    // refused.
    EXPECT_TRUE(pageRequests().empty());
}

// A video opened again finds its list at once; a failing tab list then keeps it.
TEST_F(DataServiceTest, ReopeningAVideoOfTheSeriesShowsTheCachedListEvenWhenTheServiceFails) {
    initAroundM();
    // A second service has no lists of its own, so what it shows must come from a store that both
    // instances share.
    DataService reopened;
    cloud.server.script("POST", kTabListPath, HttpAnswer::json(R"({"status":500,"code":500})", 500), 3);
    // The shooting time is 0 here and was 500 at the first start; the list is found all the same,
    // so the time plays no part in the lookup.
    auto outcome = testenv::runOnCloud(reopened.initData("s1", "m", "m.mp4", 0));

    ASSERT_TRUE(outcome->succeeded());
    ASSERT_TRUE(reopened.series());
    ASSERT_TRUE(reopened.selectTab());
    EXPECT_EQ(fidsOf(reopened.selectTab()->videos), (std::vector<std::string>{"a", "b", "c", "m", "x", "y"}));
}

TEST_F(DataServiceTest, TheNextOfTheLastLoadedEntryComesFromOneMorePageAfterIt) {
    initAroundM();
    // The entry after "m" is already loaded, so the count stays at the two pages of the start.
    ASSERT_EQ(next("m")->fid(), "x");
    EXPECT_EQ(pageRequests().size(), 2u);

    cloud.server.script("GET", kPagePath, pageAnswer(entries({"z1", "z2"})));
    const auto after = next("y");
    ASSERT_TRUE(after);
    EXPECT_EQ(after->fid(), "z1");
    const auto pages = pageRequests();
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[2].queryValue("direction"), "after");
    EXPECT_EQ(pages[2].queryValue("cur_fid"), "y");
    EXPECT_EQ(pages[2].queryValue("cur_value"), "y.mp4");
    EXPECT_EQ(fidsOf(service.selectTab()->videos),
              (std::vector<std::string>{"a", "b", "c", "m", "x", "y", "z1", "z2"}));

    // At the end of the series the page is empty and nothing follows.
    cloud.server.script("GET", kPagePath, pageAnswer(Json::array()));
    EXPECT_FALSE(next("z2"));
}

TEST_F(DataServiceTest, NothingFollowsAnEmptyOrUnknownFile) {
    initAroundM();
    for (const std::string fid : {"", "elsewhere"}) {
        SCOPED_TRACE(fid);
        EXPECT_FALSE(next(fid));
    }
    // A file that is in no list gives no cursor to page from, so neither search adds a request.
    EXPECT_EQ(pageRequests().size(), 2u);
}

// The page goes to the tab that holds the video, not to the one shown.
TEST_F(DataServiceTest, AVideoOfATabNotShownIsPagedInItsOwnTab) {
    initAroundM(Json::array({{{"tab_id", "t1"}, {"selected", true}}, {{"tab_id", "t2"}, {"fids", {"d2"}}}}));
    // Index 1 is t2, as the folder "d2" in the later request confirms.
    const auto other = service.allTabs().at(1);
    cloud.server.script("GET", kPagePath, pageAnswer(entries({"p", "q"})));
    // False asks for the later direction. With no video to start from, the page becomes the whole
    // list of the tab: p, q.
    ASSERT_TRUE(testenv::runOnCloud(service.fetchVideoList(false, other, nullptr))->succeeded());
    ASSERT_EQ(fidsOf(other->videos), (std::vector<std::string>{"p", "q"}));

    cloud.server.script("GET", kPagePath, pageAnswer(entries({"r"})));
    const auto after = next("q");
    ASSERT_TRUE(after);
    EXPECT_EQ(after->fid(), "r");
    EXPECT_EQ(pageRequests().back().queryValue("pdir_fids"), "d2");
    EXPECT_EQ(fidsOf(other->videos), (std::vector<std::string>{"p", "q", "r"}));
    EXPECT_EQ(fidsOf(service.selectTab()->videos), (std::vector<std::string>{"a", "b", "c", "m", "x", "y"}));
}

TEST_F(DataServiceTest, AnEarlierPageGoesInFrontInListOrder) {
    initAroundM();
    cloud.server.script("GET", kPagePath, pageAnswer(entries({"a2", "a1"})));
    const auto first = service.selectTab()->videos.front();
    // True asks for the earlier direction, and a null tab stands for the one shown.
    auto outcome = testenv::runOnCloud(service.fetchVideoList(true, nullptr, first));

    ASSERT_TRUE(outcome->succeeded());
    // The outcome holds just the new entries, already turned from a2, a1 into list order.
    EXPECT_EQ(fidsOf(*outcome->value), (std::vector<std::string>{"a1", "a2"}));
    EXPECT_EQ(fidsOf(service.selectTab()->videos),
              (std::vector<std::string>{"a1", "a2", "a", "b", "c", "m", "x", "y"}));
    EXPECT_EQ(pageRequests().back().queryValue("direction"), "before");
    EXPECT_EQ(pageRequests().back().queryValue("cur_fid"), "a");

    // A refused page yields an empty result and leaves the list at its 6 + 2 = 8 videos.
    cloud.server.script("GET", kPagePath, HttpAnswer::json(R"({"status":200,"code":1})"));
    auto failed = testenv::runOnCloud(service.fetchVideoList(true, nullptr, first));
    ASSERT_TRUE(failed->succeeded());
    EXPECT_TRUE(failed->value->empty());
    EXPECT_EQ(service.selectTab()->videos.size(), 8u);
}

// A backup source is ordered by shooting time: that is its cursor, and the shown tab's
// bounds go with every page.
TEST_F(DataServiceTest, ABackupSourcePagesByShootingTimeWithinTheTabsBounds) {
    initAroundM(
        Json::array(
            {{{"tab_id", "2024-05"}, {"selected", true}, {"min_lshot_at", 100}, {"max_lshot_at", 900}}}),
        "qq");
    for (const auto& page : pageRequests()) {
        EXPECT_EQ(page.queryValue("_sort"), "l_shot_at:desc");
        EXPECT_EQ(page.queryValue("cur_value"), "500");
        EXPECT_EQ(page.queryValue("min_lshot_at"), "100");
        EXPECT_EQ(page.queryValue("max_lshot_at"), "900");
    }
    cloud.server.script("GET", kPagePath, pageAnswer(Json::array({entry("z", 42)})));
    // Entry "y" was loaded with time 0. Changing its record shows that the cursor is read from the
    // record when the page is requested: the query must say 77.
    service.selectTab()->videos.back()->rawJson["l_shot_at"] = 77;
    ASSERT_EQ(next("y")->fid(), "z");
    EXPECT_EQ(pageRequests().back().queryValue("cur_value"), "77");
}

// A start-up that another replaces still releases whoever waited on it.
TEST_F(DataServiceTest, AWaiterOfAReplacedStartUpGoesOnWhenTheStartUpsEnd) {
    // The first start-up takes this slow answer and is still waiting for its tabs when the second
    // one begins.
    auto slowTabs = tabAnswer(Json::array());
    slowTabs.delayMs = 1000;
    cloud.server.script("POST", kTabListPath, slowTabs);
    cloud.server.script("POST", kTabListPath, tabAnswer(Json::array()));
    // The two start-ups overlap, so pages are answered by direction rather than from a queue whose
    // order would depend on their timing.
    cloud.server.route("GET", kPagePath, [](const fake_cloud::HttpRequest& request) {
        return request.queryValue("direction") == "after" ? pageAnswer(entries({"x"}), entry("m"))
                                                          : pageAnswer(Json::array());
    });
    auto first = probe::observe(service.initData("s1", "m", "m.mp4", 0));
    // Has to begin between the two start-ups, so that it waits on the one that is then replaced.
    auto waiter = probe::observe(service.findNextVideo("m"));
    auto second = probe::observe(service.initData("s1", "m", "m.mp4", 0));
    testenv::continueOnCloud(first);
    testenv::continueOnCloud(second);
    testenv::continueOnCloud(waiter);

    ASSERT_TRUE(waiter->succeeded());
    ASSERT_TRUE(*waiter->value);
    // "x" is known just from a page answer, so the waiter must have gone on after a list was
    // filled.
    EXPECT_EQ((*waiter->value)->fid(), "x");
}

}  // namespace data_service_test
}  // namespace pelk
