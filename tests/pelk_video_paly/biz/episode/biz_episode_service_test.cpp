/*
 * Drives the episode service against a fake cloud server and checks the list it builds around the
 * starting file. Starting sends two list requests, whose answers end up on either side of the
 * current file; later loads append to the end. The tests cover cursor encoding, two starts that
 * overlap, and two loads that bring the same page.
 */
#include "pelk_video_paly/biz/episode/biz_episode_service.h"

#include <gtest/gtest.h>

#include "tests/pelk_video_paly/support/cloud_env.h"

namespace pelk {
namespace biz_episode_service_test {

using fake_cloud::HttpAnswer;
using toolkit::Json;

constexpr const char* kListPath = "/1/clouddrive/file/current/list";

// Builds one page of the listing. The "cur" record is left out when no current fid is given, so a
// page can also come without one.
HttpAnswer listAnswer(const std::vector<std::string>& fids, const std::string& cur = "") {
    Json list = Json::array();
    for (const auto& fid : fids) list.push_back({{"fid", fid}, {"file_name", fid + ".mp4"}});
    Json data = {{"list", list}};
    if (!cur.empty()) data["cur"] = {{"fid", cur}, {"file_name", cur + ".mp4"}};
    return HttpAnswer::json(Json{{"status", 200}, {"code", 0}, {"data", data}}.dump());
}

std::vector<std::string> fidsOf(const std::vector<CloudEpisodeFileInfo>& list) {
    std::vector<std::string> out;
    for (const auto& e : list) out.push_back(e.fid);
    return out;
}

class BizEpisodeServiceTest : public ::testing::Test {
protected:
    testenv::CloudEnv cloud;
    BizEpisodeService service;
    std::vector<fake_cloud::HttpRequest> pages() const { return cloud.server.requestsTo(kListPath); }
};

// A file name with the characters a query gives a meaning to: a server that
// form-decodes the query must read it back unchanged.
TEST_F(BizEpisodeServiceTest, AFileNameCursorReachesTheServerExactly) {
    cloud.installFixtures();
    ASSERT_TRUE(
        testenv::runOnCloud(service.initEpisode(CloudFileSceneInfo("odd_1", "drive_odd", "a&b+c#d.mp4")))
            ->succeeded());

    // One start makes two requests, and both carry the same file as cursor.
    ASSERT_EQ(pages().size(), 2u);
    for (const auto& page : pages()) {
        EXPECT_EQ(page.queryValue("cur_value"), "a&b+c#d.mp4");
        EXPECT_EQ(page.queryValue("cur_fid"), "odd_1");
        EXPECT_EQ(page.queryValue("pdir_fid"), "drive_odd");
    }
    EXPECT_EQ(fidsOf(service.list()), (std::vector<std::string>{"odd_1", "odd_2"}));

    // The next page's cursor is the last entry's name, a space in it kept as a space.
    ASSERT_TRUE(testenv::runOnCloud(service.loadMoreData(true))->succeeded());
    EXPECT_EQ(pages().back().queryValue("cur_value"), "e f.mp4");
}

TEST_F(BizEpisodeServiceTest, AStartThatANewerOneReplacedWritesNothing) {
    // The older start's first answer is held back for 1000 ms, so the newer start overtakes it.
    auto slow = listAnswer({"old-2"}, "old-1");
    slow.delayMs = 1000;
    cloud.server.script("GET", kListPath, slow);
    cloud.server.script("GET", kListPath, listAnswer({"new-2"}, "new-1"));
    // The scripted answers are used up by the first request of each start; what follows comes from
    // this route, which tells the folders apart by pdir_fid. That is where new-0, the entry before
    // the current file, comes from.
    cloud.server.route("GET", kListPath, [](const fake_cloud::HttpRequest& request) {
        return request.queryValue("pdir_fid") == "old" ? listAnswer({"old-0"}) : listAnswer({"new-0"});
    });
    auto first = probe::observe(service.initEpisode(CloudFileSceneInfo("old-1", "old", "old-1.mp4")));
    auto second = probe::observe(service.initEpisode(CloudFileSceneInfo("new-1", "new", "new-1.mp4")));
    // Both starts are already under way; the newer is carried on first, so the older one resumes
    // when the list belongs to folder "new".
    testenv::continueOnCloud(second);
    testenv::continueOnCloud(first);

    // Being replaced is not an error: the older start still succeeds, but leaves both the list and
    // the parent folder alone.
    ASSERT_TRUE(first->succeeded() && second->succeeded());
    EXPECT_EQ(fidsOf(service.list()), (std::vector<std::string>{"new-0", "new-1", "new-2"}));
    EXPECT_EQ(service.parentFolderId(), "new");
}

TEST_F(BizEpisodeServiceTest, TheSamePageLoadedTwiceIsListedOnce) {
    // These two answers serve the start: the first gives a and b, the second is empty, so the list
    // begins as a, b.
    cloud.server.script("GET", kListPath, listAnswer({"b"}, "a"));
    cloud.server.script("GET", kListPath, listAnswer({}));
    ASSERT_TRUE(
        testenv::runOnCloud(service.initEpisode(CloudFileSceneInfo("a", "dir", "a.mp4")))->succeeded());
    cloud.server.route("GET", kListPath, [](const fake_cloud::HttpRequest&) {
        return listAnswer({"c", "d"});
    });
    // Both calls start before either is carried on, and both are answered with c, d. Without
    // removal of duplicates the list would end in c, d, c, d.
    auto one = probe::observe(service.loadMoreData(true));
    auto two = probe::observe(service.findNextVideo("b"));
    testenv::continueOnCloud(one);
    testenv::continueOnCloud(two);

    EXPECT_EQ(fidsOf(service.list()), (std::vector<std::string>{"a", "b", "c", "d"}));
    ASSERT_TRUE(two->succeeded());
    // The result holds an optional of its own, so success alone does not mean that a next video
    // was found. Here b was last in the list, and its successor c comes from the new page.
    ASSERT_TRUE(*two->value);
    EXPECT_EQ((*two->value)->fid, "c");
}

}  // namespace biz_episode_service_test
}  // namespace pelk
