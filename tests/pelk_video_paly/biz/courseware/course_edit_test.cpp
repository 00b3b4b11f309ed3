/*
 * Follows the deletion of a courseware page from the click to the saved result. The page leaves
 * the screen at once, the server is asked for its current list, and that list less the page is
 * then posted with its version. If either request fails, the page returns to the screen. The tests
 * hold, drop or script the fake server's answers to look at the states in between, and compare the
 * store, the toasts and the requests sent.
 */
#include "pelk_video_paly/biz/courseware/course_edit.h"

#include <gtest/gtest.h>

#include "pelk_video_paly/biz/common/show_strong_toast.h"
#include "pelk_video_paly/biz/courseware/course_service.h"
#include "pelk_video_paly/store/effects/video_manager.h"
#include "pelk_video_paly/store/window_actions.h"
#include "tests/pelk_video_paly/biz/courseware/course_env.h"

namespace pelk {
namespace course_edit_test {

using fake_cloud::HttpAnswer;
using toolkit::Json;

constexpr const char* kUpdate = "/ai/courseware/update";
// Asked before the update is posted, so an error here ends the deletion without an update.
constexpr const char* kQuery = "/ai/courseware/query";

// The finished courseware of the fixture video, on screen.
class CourseDeleteTest : public testenv::CoursewareTest {
protected:
    // The order matters: the file is set first, then the support record that names its task, and
    // only then does opening the panel load the pages that the helpers below read.
    CourseDeleteTest() {
        store().dispatch(UpdateFileInfoAction{.fid = "drive_v4"});
        store().dispatch(CourseUpdateAction{.support = support(true, true, "course_v4")});
        env.dispatch(checkOpenPanelCourse());
    }
    // Like the helpers below it, reads through data and detail without a check, so it may only be
    // called while a courseware is loaded.
    static std::vector<std::string> ids() {
        std::vector<std::string> out;
        for (const auto& page : slice().data->detail->detailList) out.push_back(page->id);
        return out;
    }
    // Returns the shared node itself, not a copy, so a test can still hold a page after it has
    // left the list. An index past the end throws.
    static std::shared_ptr<CourseNode> pageAt(std::size_t i) {
        return slice().data->detail->detailList.at(i);
    }
    static std::string version() { return slice().data->detail->version; }
};

TEST_F(CourseDeleteTest, ADeletedPageLeavesAtOnceAndTheSavedVersionIsKept) {
    ASSERT_EQ(ids(), (std::vector<std::string>{"p1", "p2", "p3"}));
    const auto versionBefore = version();
    // Keeps the answer back, which leaves the deletion half done long enough to be examined.
    env.cloud.server.hold("POST", kUpdate);
    // Started without waiting for the end; waiting here would block on the held answer.
    auto outcome = probe::observe(store().dispatch(deleteCoursewareNode(pageAt(1))));
    // Waits until the update has reached the server, for at most 5000 ms, so the checks below look
    // at a request under way and not at one still to come.
    testenv::detail::settleOnRealEvents([&] { return !env.cloud.server.requestsTo(kUpdate).empty(); }, 5000);
    EXPECT_EQ(ids(), (std::vector<std::string>{"p1", "p3"})) << "gone before the server answers";
    EXPECT_TRUE(slice().isEditing);

    // Another edit meanwhile is refused.
    env.dispatch(deleteCoursewareNode(pageAt(0)));
    ASSERT_TRUE(toast());
    EXPECT_EQ(toast()->text, "课件保存中，请稍后再试...");
    EXPECT_EQ(ids(), (std::vector<std::string>{"p1", "p3"}));

    env.cloud.server.release("POST", kUpdate);
    testenv::continueOnCloud(outcome);
    const auto sent = bodyOf(env.aiRequests(kUpdate).at(0));
    // The edit is sent under the version it was based on; the screen takes over the new one only
    // after the save.
    EXPECT_EQ(sent["version"], versionBefore);
    EXPECT_EQ(sent["courseware_content"].size(), 2u);
    EXPECT_EQ(sent["courseware_content"][1]["rid"], "p3");
    EXPECT_EQ(toast()->text, "课件节点删除成功");
    EXPECT_EQ(toast()->icon, kToastSuccessIcon);
    EXPECT_EQ(version(), service->versionOf("drive_v4"));
    EXPECT_NE(version(), versionBefore);
    EXPECT_FALSE(slice().isEditing);
    // Two clicks for one deletion: the refused attempt on the first page is counted too.
    EXPECT_EQ(env.stats("fact.click", "ai_ppt_delete").size(), 2u);
}

TEST_F(CourseDeleteTest, APageWhoseDeletionWasNotSavedComesBackAtItsPlace) {
    // The connection breaks without any answer, so the failure carries no code or message from the
    // server.
    HttpAnswer dropped;
    dropped.drop = true;
    env.cloud.server.route("POST", kUpdate, [dropped](const fake_cloud::HttpRequest&) { return dropped; });
    const auto page = pageAt(1);
    env.dispatch(deleteCoursewareNode(page));
    EXPECT_EQ(ids(), (std::vector<std::string>{"p1", "p2", "p3"}));
    // Compares pointers, so the very same node is back at index 1 and not a rebuilt one.
    EXPECT_EQ(pageAt(1), page);
    ASSERT_TRUE(toast());
    EXPECT_EQ(toast()->text, "课件节点删除失败，请稍后再重试");
    EXPECT_EQ(toast()->icon, kToastFailIcon);
    EXPECT_FALSE(slice().isEditing);
}

TEST_F(CourseDeleteTest, DeletingTheLastPageSendsAnEmptyList) {
    // Index 0 each time, because the remaining pages move up. Each dispatch is waited for, as a
    // deletion started during another would be refused.
    for (int i = 0; i < 3; ++i) env.dispatch(deleteCoursewareNode(pageAt(0)));
    EXPECT_TRUE(ids().empty());
    // The empty list must go out as an array; a JSON value that was never filled would be written
    // as null.
    EXPECT_EQ(bodyOf(env.aiRequests(kUpdate).back())["courseware_content"].dump(), "[]");
    EXPECT_TRUE(service->pagesOf("drive_v4").empty());
}

TEST_F(CourseDeleteTest, ANewerListOnTheServerReplacesTheOneOnScreenFirst) {
    // Another window deleted the first page meanwhile.
    auto elsewhere = slice().data->detail->independentCopy();
    elsewhere.removeAt(0);
    testenv::runOnCloud(requestCourseUpdate(elsewhere));
    ASSERT_EQ(service->pagesOf("drive_v4").size(), 2u);
    // This node comes from the outdated list p1, p2, p3. The server now has p2, p3, and the
    // deletion must still find p3 there, which leaves p2.
    const auto p3 = pageAt(2);
    env.dispatch(deleteCoursewareNode(p3));
    EXPECT_EQ(ids(), (std::vector<std::string>{"p2"}));
    const auto sent = bodyOf(env.aiRequests(kUpdate).back());
    EXPECT_EQ(sent["courseware_content"].size(), 1u) << "the confirmed list less the page";
    EXPECT_EQ(sent["courseware_content"][0]["rid"], "p2");
    EXPECT_EQ(toast()->text, "课件节点删除成功");
    EXPECT_EQ(service->pagesOf("drive_v4").size(), 1u);
}

TEST_F(CourseDeleteTest, ACoursewareGoneFromTheServerEndsOnTheErrorView) {
    env.cloud.server.script("GET", kQuery, HttpAnswer::json(R"({"code":100105,"msg":"gone"})", 400));
    env.dispatch(deleteCoursewareNode(pageAt(0)));
    EXPECT_EQ(slice().panelState, CoursePanelState::taskError);
    EXPECT_EQ(slice().errorTips, "课件不存在或已删除");
    EXPECT_EQ(toast()->text, "课件节点删除失败，请稍后再重试");
    EXPECT_EQ(ids().size(), 3u);
    EXPECT_TRUE(env.aiRequests(kUpdate).empty());
    EXPECT_FALSE(slice().isEditing);
}

TEST_F(CourseDeleteTest, AnEditHeldAcrossASwitchLeavesTheNewVideoAlone) {
    env.cloud.server.hold("POST", kUpdate);
    // The failure is prepared now but held, so it arrives only after the switch to the other
    // video.
    env.cloud.server.script("POST", kUpdate, HttpAnswer::json(R"({"code":1,"msg":"x"})", 400));
    auto outcome = probe::observe(store().dispatch(deleteCoursewareNode(pageAt(0))));
    testenv::detail::settleOnRealEvents([&] { return !env.cloud.server.requestsTo(kUpdate).empty(); }, 5000);
    store().dispatch(UpdateWindowStateAction{.style = WindowStyle::normal});
    store().dispatch(UpdateFileInfoAction{.fid = "v2"});
    testenv::waitFor(videoManager().resetFileFeatureStates());
    // A copy and not a reference, so that the comparison after the late answer can show a change.
    const auto cleaned = slice();
    env.cloud.server.release("POST", kUpdate);
    testenv::continueOnCloud(outcome);
    EXPECT_EQ(slice(), cleaned);
    EXPECT_FALSE(slice().data);
    EXPECT_FALSE(isCoursePollingArmed());
    // Other toasts may be on screen; only the one about the old video's failure must not appear.
    EXPECT_FALSE(toast() && toast()->text == "课件节点删除失败，请稍后再重试")
        << "a failure of the old video";
}

TEST_F(CourseDeleteTest, CopyingAPageWithoutAPictureOnlyCounts) {
    auto page = pageAt(0);
    // The node is shared with the store, so this empties the picture of the page on screen as
    // well.
    page->previewUrl.clear();
    env.dispatch(copyCoursewareNode(page));
    EXPECT_EQ(env.stats("fact.click", "ai_ppt_copy").size(), 1u);
    EXPECT_FALSE(toast());
}

}  // namespace course_edit_test
}  // namespace pelk
