/*
 * Runs DataService against a scripted cloud server through start-up, tab switches, sub-tab loading
 * and paging. initData asks for the tab list first and then for pages around the current file;
 * later calls work on the tab objects this leaves in the service. Scripted answers are used in the
 * order they are queued, so they must follow the order of the requests, while a route works out
 * its answer from the request. Calls run to their end with runOnCloud, or are started with observe
 * and carried on with continueOnCloud where several have to overlap.
 */
#include <gtest/gtest.h>

#include "pelk_video_paly/biz/series/service/data_service.h"
#include "tests/pelk_video_paly/support/cloud_env.h"

namespace pelk {
namespace data_service_tabs_test {

using fake_cloud::HttpAnswer;
using toolkit::Json;

constexpr const char* kTabListPath = "/1/clouddrive/series/tab/list";
constexpr const char* kPagePath = "/2/clouddrive/file/current/list";

Json entry(const std::string& fid) {
    return {{"fid", fid}, {"file_name", fid + ".mp4"}};
}

Json entries(const std::vector<std::string>& fids) {
    Json out = Json::array();
    for (const auto& fid : fids) out.push_back(entry(fid));
    return out;
}

// Success takes both status 200 and code 0. The failures used below are 500 with code 1, and 200
// with code 7.
HttpAnswer ok(const Json& data) {
    return HttpAnswer::json(Json{{"status", 200}, {"code", 0}, {"data", data}}.dump());
}

HttpAnswer tabAnswer(const std::string& seriesId, const Json& tabs) {
    return ok(
        {{"series_info", {{"series_id", seriesId}, {"series_name", seriesId + " name"}}}, {"tabs", tabs}});
}

// cur is the entry the page was asked around and travels apart from the list; with a null cur the
// key is left out. The service puts cur ahead of the entries that follow it: cur m with list x
// becomes m, x.
HttpAnswer pageAnswer(const Json& list, const Json& cur = nullptr) {
    Json data = {{"list", list}};
    if (!cur.is_null()) data["cur"] = cur;
    return ok(data);
}

// Keeps the order, so comparing the result checks the sorting as well as the content.
std::vector<std::string> fidsOf(const std::vector<SeriesVideoPtr>& videos) {
    std::vector<std::string> out;
    for (const auto& v : videos) out.push_back(v->fid());
    return out;
}

// Level 1: A (selected, with B selected and C) and D.
const Json kTree = Json::array(
    {{{"tab_id", "A"},
      {"name", "A"},
      {"level", 1},
      {"selected", true},
      {"fids", {"dA"}},
      {"sub_tabs",
       Json::array({{{"tab_id", "B"}, {"name", "B"}, {"level", 2}, {"selected", true}, {"fids", {"dB"}}},
                    {{"tab_id", "C"}, {"name", "C"}, {"level", 2}, {"fids", {"dC1", "dC2"}}}})}},
     {{"tab_id", "D"},
      {"name", "D"},
      {"level", 1},
      {"has_sub_tabs", true},
      {"fids", {"dD"}},
      {"sub_tabs", Json::array({{{"tab_id", "old"}, {"name", "old"}}})}}});

class DataServiceTabsTest : public ::testing::Test {
protected:
    // Declared before the service, so the server is there first and is destroyed after it.
    testenv::CloudEnv cloud;
    DataService service;

    // Leaves the service on B, the deepest selected tab of kTree, holding m and x. The two page
    // answers serve the two directions around m, the second being empty. A failed ASSERT in here
    // ends only this helper, not the test that called it.
    void initTree() {
        cloud.server.script("POST", kTabListPath, tabAnswer("s1", kTree));
        cloud.server.script("GET", kPagePath, pageAnswer(entries({"x"}), entry("m")));
        cloud.server.script("GET", kPagePath, pageAnswer(Json::array()));
        ASSERT_TRUE(testenv::runOnCloud(service.initData("s1", "m", "m.mp4", 0))->succeeded());
    }
    // Gives the service's own tab object, so tests can compare it by pointer and see later changes
    // through it. Null if the id is not in the tree.
    SeriesTabPtr tab(const std::string& id) const {
        for (const auto& t : service.allTabs())
            if (t->tabId == id) return t;
        return nullptr;
    }
    // Lists the whole selected chain, parent before child, and not just the tab that selectTab()
    // returns.
    std::vector<std::string> selectedIds() const {
        std::vector<std::string> out;
        for (const auto& t : service.allTabs())
            if (t->selected) out.push_back(t->tabId);
        return out;
    }
    std::vector<fake_cloud::HttpRequest> pages() const { return cloud.server.requestsTo(kPagePath); }
};

TEST_F(DataServiceTabsTest, ASwitchSelectsTheTabsChainAndLoadsItsFirstPageOnce) {
    initTree();
    ASSERT_EQ(service.selectTab(), tab("B"));

    // The start-up has asked for pages already, so the test counts from here.
    const auto before = pages().size();
    // C has no entries to start from, so its first page is asked by C's own fids without a cursor.
    // The answer's cur, c1, must end up ahead of c2 and c3.
    cloud.server.script("GET", kPagePath, pageAnswer(entries({"c2", "c3"}), entry("c1")));
    ASSERT_TRUE(testenv::runOnCloud(service.switchToTab(tab("C")))->succeeded());

    EXPECT_EQ(selectedIds(), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(service.selectTab(), tab("C"));
    EXPECT_EQ(fidsOf(tab("C")->videos), (std::vector<std::string>{"c1", "c2", "c3"}));
    ASSERT_EQ(pages().size(), before + 1);
    const auto& first = pages().back();
    EXPECT_EQ(first.queryValue("direction"), "after");
    EXPECT_EQ(first.queryValue("pdir_fids"), "dC1,dC2");
    EXPECT_FALSE(first.queryValue("cur_fid"));
    EXPECT_FALSE(first.queryValue("cur_value"));

    // Back to B, which has its entries: nothing is asked; then C again: nothing either.
    ASSERT_TRUE(testenv::runOnCloud(service.switchToTab(tab("B")))->succeeded());
    EXPECT_EQ(selectedIds(), (std::vector<std::string>{"A", "B"}));
    ASSERT_TRUE(testenv::runOnCloud(service.switchToTab(tab("C")))->succeeded());
    EXPECT_EQ(pages().size(), before + 1);
    EXPECT_EQ(fidsOf(tab("C")->videos), (std::vector<std::string>{"c1", "c2", "c3"}));

    // A level-1 tab leaves nothing of the other branch selected; a failed first page
    // leaves it empty.
    cloud.server.script("GET", kPagePath, HttpAnswer::json(R"({"status":500,"code":1})", 500), 5);
    // The switch succeeds even though its page load fails, so callers can't take success to mean
    // that the tab has entries.
    ASSERT_TRUE(testenv::runOnCloud(service.switchToTab(tab("D")))->succeeded());
    EXPECT_EQ(selectedIds(), (std::vector<std::string>{"D"}));
    EXPECT_TRUE(tab("D")->videos.empty());
}

TEST_F(DataServiceTabsTest, SubTabsAreAskedWithTheTabsRecordAndHangUnderItUnselected) {
    initTree();
    const auto d = tab("D");
    cloud.server.script("POST", kTabListPath,
                        ok({{"tabs", Json::array({{{"tab_id", "D1"}, {"name", "D1"}, {"selected", true}},
                                                  {{"tab_id", "D2"}, {"name", "D2"}}})}}));
    ASSERT_TRUE(testenv::runOnCloud(service.fetchSubTabs("m", d))->succeeded());

    // The start-up asked this path too; the last request is the one from fetchSubTabs.
    const auto requests = cloud.server.requestsTo(kTabListPath);
    const Json body = Json::parse(requests.back().body.toStdString());
    EXPECT_EQ(body["cur_fid"], "m");
    EXPECT_EQ(body["series_id"], "s1");
    EXPECT_EQ(body["tab"]["tab_id"], "D");
    EXPECT_EQ(body["tab"]["has_sub_tabs"], true);
    // The tab's record goes back without its children, though kTree gave D one.
    EXPECT_FALSE(body["tab"].contains("sub_tabs"));
    EXPECT_FALSE(body.contains("fetch_video_update_at"));

    // kTree lists a child called old under D. A count of two shows that the answer replaces the
    // children instead of adding to them.
    ASSERT_EQ(d->subTabs.size(), 2u);
    for (const auto& child : d->subTabs) {
        // The link to the parent is weak because the parent owns its children; a strong one would
        // form a cycle and keep both alive.
        EXPECT_EQ(child->parentTab.lock(), d);
        // D1 arrives marked as selected, but B is still the current tab. Keeping the mark would
        // leave two branches selected at once.
        EXPECT_FALSE(child->selected) << child->tabId;
    }
    EXPECT_EQ(d->subTabs[1]->tabPath(), "D/D2");

    // A failed answer changes nothing.
    cloud.server.script("POST", kTabListPath, HttpAnswer::json(R"({"status":200,"code":7})"));
    // The call still succeeds on a refused answer, so the unchanged children are the only sign of
    // the failure.
    ASSERT_TRUE(testenv::runOnCloud(service.fetchSubTabs("m", d))->succeeded());
    EXPECT_EQ(d->subTabs.size(), 2u);
}

// The start-up of the video left behind answers last: what it brings is stale.
TEST_F(DataServiceTabsTest, AStartUpThatANewerOneReplacedWritesNothing) {
    auto slowTabs = tabAnswer("s1", Json::array());
    // The first start-up's tab list takes 1000 ms and the second's has no delay, so s2 is answered
    // before s1 although it was asked later.
    slowTabs.delayMs = 1000;
    cloud.server.script("POST", kTabListPath, slowTabs);
    cloud.server.script("POST", kTabListPath, tabAnswer("s2", Json::array()));
    // Each fid carries the series it was asked for, so s2-x in the list proves which start-up
    // wrote it. Only the after direction returns entries, which leaves m at the front.
    cloud.server.route("GET", kPagePath, [](const fake_cloud::HttpRequest& request) {
        const std::string series = request.queryValue("series_id").value_or("");
        return request.queryValue("direction") == "after" ? pageAnswer(entries({series + "-x"}), entry("m"))
                                                          : pageAnswer(Json::array());
    });
    auto first = probe::observe(service.initData("s1", "m", "m.mp4", 0));
    // This search begins while the first start-up is running and has to wait for one to finish. It
    // must end with s2-x, the entry after m in the series that took over.
    auto waiter = probe::observe(service.findNextVideo("m"));
    auto second = probe::observe(service.initData("s2", "m", "m.mp4", 0));
    testenv::continueOnCloud(second);
    testenv::continueOnCloud(first);
    testenv::continueOnCloud(waiter);

    // Being replaced is not an error: the older call runs to its end and succeeds, but leaves the
    // series and the videos alone.
    ASSERT_TRUE(first->succeeded());
    ASSERT_TRUE(service.series());
    EXPECT_EQ(service.series()->seriesId, "s2");
    EXPECT_EQ(fidsOf(service.selectTab()->videos), (std::vector<std::string>{"m", "s2-x"}));
    ASSERT_TRUE(waiter->succeeded());
    ASSERT_TRUE(*waiter->value);
    EXPECT_EQ((*waiter->value)->fid(), "s2-x");
}

TEST_F(DataServiceTabsTest, AResetStopsTheRunningStartUpWhoseSignalStillCompletes) {
    // Holds back the tab list answer until release, so that the reset falls in the middle of the
    // start-up.
    cloud.server.hold("POST", kTabListPath);
    cloud.server.route("GET", kPagePath,
                       [](const fake_cloud::HttpRequest&) { return pageAnswer(entries({"x"}), entry("m")); });
    auto start = probe::observe(service.initData("s1", "m", "m.mp4", 0));
    auto waiter = probe::observe(service.findNextVideo("m"));
    // Waits until the request has reached the server; otherwise the reset could come before there
    // was a start-up under way to stop.
    testenv::detail::settleOnRealEvents([&] { return !cloud.server.requestsTo(kTabListPath).empty(); },
                                        10000);
    service.resetData();
    // The answer released after the reset is a good one, so an empty service below is due to the
    // reset and not to a failed request.
    cloud.server.script("POST", kTabListPath, tabAnswer("s1", Json::array()));
    cloud.server.release("POST", kTabListPath);
    testenv::continueOnCloud(start);
    testenv::continueOnCloud(waiter);

    EXPECT_FALSE(service.series());
    EXPECT_TRUE(service.allTabs().empty());
    // Pages are asked for only after the tab list has arrived, so none at all means that the
    // start-up stopped at that point.
    EXPECT_TRUE(pages().empty());
    // The waiting search must finish with no video. If the reset did not complete the signal, it
    // would wait for ever.
    ASSERT_TRUE(waiter->succeeded());
    EXPECT_FALSE(*waiter->value);
}

// Two loads after the same entry (the panel's paging and the next-video search) bring
// the same page: each file is listed once.
TEST_F(DataServiceTabsTest, TheSamePageLoadedTwiceIsListedOnce) {
    initTree();
    const auto b = tab("B");
    // The entry both loads start after: x, at the end of m, x.
    const auto last = b->videos.back();
    cloud.server.route("GET", kPagePath, [](const fake_cloud::HttpRequest&) {
        return pageAnswer(entries({"y", "z"}));
    });
    auto one = probe::observe(service.fetchVideoList(false, b, last));
    // Started before the first load has its answer, so both ask from the same place and both
    // receive y and z.
    auto two = probe::observe(service.fetchVideoList(false, b, last));
    testenv::continueOnCloud(one);
    testenv::continueOnCloud(two);

    EXPECT_EQ(fidsOf(b->videos), (std::vector<std::string>{"m", "x", "y", "z"}));
    ASSERT_TRUE(one->succeeded() && two->succeeded());
    // Repeats are dropped from the returned lists as well: together the two calls report y and z
    // once, not four entries.
    EXPECT_EQ(one->value->size() + two->value->size(), 2u);
}

// The shipped series with three levels: the children of a tab off the selected path
// come when asked for.
TEST_F(DataServiceTabsTest, TheFixtureSeriesLoadsItsOtherSeasonOnDemand) {
    cloud.installFixtures();
    ASSERT_TRUE(
        testenv::runOnCloud(service.initData("series_levels", "lv_a_2", "第2集.mp4", 0))->succeeded());
    // tabs() holds only the first level; deeper tabs are reached through subTabs.
    ASSERT_EQ(service.tabs().size(), 2u);
    EXPECT_EQ(service.selectTab()->tabPath(), "第一季/上/1-3");
    EXPECT_EQ(fidsOf(service.selectTab()->videos), (std::vector<std::string>{"lv_a_1", "lv_a_2", "lv_a_3"}));
    const auto season2 = service.tabs()[1];
    // hasSubTabs set with an empty subTabs means that the children exist but have not been loaded,
    // so fetchSubTabs has to come before a switch to one of them.
    EXPECT_TRUE(season2->hasSubTabs);
    EXPECT_TRUE(season2->subTabs.empty());

    ASSERT_TRUE(testenv::runOnCloud(service.fetchSubTabs("lv_a_2", season2))->succeeded());
    ASSERT_EQ(season2->subTabs.size(), 1u);
    ASSERT_TRUE(testenv::runOnCloud(service.switchToTab(season2->subTabs[0]))->succeeded());
    EXPECT_EQ(service.selectTab()->tabPath(), "第二季/全集");
    EXPECT_EQ(fidsOf(service.selectTab()->videos), (std::vector<std::string>{"lv_d_1", "lv_d_2", "lv_d_3"}));
}

// The shipped phone backup pages by shooting time, newest first.
TEST_F(DataServiceTabsTest, TheFixtureBackupSeriesPagesByShootingTime) {
    cloud.installFixtures();
    // The LL suffix keeps the product in 64 bits: 4 * 86400000 * 20 is 6912000000, too large for
    // 32.
    const std::int64_t shot = 1750000000000 + 4 * 86400000LL * 20;  // bk_3's
    ASSERT_TRUE(
        testenv::runOnCloud(service.initData("series_backup", "bk_3", "VID_3.mp4", shot))->succeeded());
    EXPECT_TRUE(service.isBackupSrc());
    // bk_3 is the file being played, so the list is joined from both directions: two entries
    // before it and three after.
    EXPECT_EQ(fidsOf(service.selectTab()->videos),
              (std::vector<std::string>{"bk_1", "bk_2", "bk_3", "bk_4", "bk_5", "bk_6"}));
    // The page requests share one cursor, the shooting time of bk_3 written out as a decimal
    // number, whichever direction they load.
    for (const auto& page : pages()) {
        EXPECT_EQ(page.queryValue("_sort"), "l_shot_at:desc");
        EXPECT_EQ(page.queryValue("cur_value"), std::to_string(shot));
    }
}

}  // namespace data_service_tabs_test
}  // namespace pelk
