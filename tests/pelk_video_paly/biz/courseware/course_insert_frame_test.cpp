/*
 * Inserts the current video frame into a finished courseware and follows it end to end: the
 * picture is captured to a file and uploaded, and the page list is saved with the new page and
 * fetched again. Tests hold the engine at a chosen second, then run the insertion whole or stop it
 * at a held request to look at the state in between. Success, a refused upload and a cancelled one
 * must each leave no capture file behind. The last test covers the names and the place of those
 * files.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "fake_cloud/course_routes.h"
#include "pelk_video_paly/app_path.h"
#include "pelk_video_paly/biz/common/show_strong_toast.h"
#include "pelk_video_paly/biz/common/toast.h"
#include "pelk_video_paly/biz/courseware/course_actions.h"
#include "pelk_video_paly/biz/courseware/course_edit.h"
#include "pelk_video_paly/biz/courseware/course_flows.h"
#include "pelk_video_paly/biz/courseware/course_frame_capture.h"
#include "pelk_video_paly/biz/courseware/course_thunks.h"
#include "pelk_video_paly/store/app_store.h"
#include "tests/pelk_video_paly/store/effects/video_manager_env.h"
#include "tests/support/test_env.h"
#include "toolkit/json/json_parse.h"

namespace pelk {
namespace course_insert_frame_test {

using fake_cloud::HttpAnswer;
using toolkit::Json;

constexpr const char* kUpdate = "/ai/courseware/update";
constexpr const char* kUploadPre = "/1/clouddrive/file/formupload/pre";

// A playing cloud video on the simulated engine, with its finished courseware on
// screen: pages from 1 s, 11 s and 21 s.
class CourseInsertFrameTest : public ::testing::Test {
protected:
    // Declared before env and therefore destroyed after it, so the cache folder still exists while
    // the environment shuts down.
    QTemporaryDir cache;
    testenv::VideoManagerEnv env;
    std::shared_ptr<fake_cloud::CoursewareTasks> service;

    CourseInsertFrameTest() {
        appPath().cachePath = cache.path().toStdString();
        service = fake_cloud::installCoursewareRoutes(env.cloud.server, FAKE_CLOUD_FIXTURES);
        service->firstPageMs = 1000;
        service->videoDurationMs = 31000;
        installCoursewareFlows();
        env.launch(testenv::VideoManagerEnv::cloudArgs("drive_v4"));
        env.run(videoManager().createPlayer());
        env.settleEngine();
        CourseSupport support;
        support.entrySupport = support.submitSupport = support.accessible = true;
        // Status 2 is a finished task, so the opening below loads its pages instead of waiting for
        // a generation.
        support.task = CourseTask{.taskId = "course_v4", .status = 2};
        store().dispatch(CourseUpdateAction{.support = support});
        env.run(store().dispatch(checkOpenPanelCourse()));
    }
    // Runs before the members are destroyed, so whatever the 10000 ms of simulated time set off
    // still finds the environment in place.
    void TearDown() override {
        resetVideoCourseState();
        testenv::clock().advance(10000);
    }
    ~CourseInsertFrameTest() override {
        resetVideoCourseState();
        setCoursewareFlows(nullptr);
        Toast::disable();
        Toast::enable();
    }

    // A page still uploading has an empty id and shows up as an empty string; without a loaded
    // courseware the list is empty.
    static std::vector<std::string> ids() {
        std::vector<std::string> out;
        if (!store().state().course.data || !store().state().course.data->detail) return out;
        for (const auto& page : store().state().course.data->detail->detailList) out.push_back(page->id);
        return out;
    }
    QDir captures() const { return QDir(cache.path() + "/course"); }
    Json lastUpdate() {
        return toolkit::parseJson(env.cloud.server.requestsTo(kUpdate).back().body.toStdString());
    }
    static std::optional<ToastMessage> toast() { return Toast::instance().current(); }
    // The inserted page among the pages an update sent.
    static Json insertedOf(const Json& sent) {
        // A page the service has not numbered yet is sent with an empty rid; if the list holds
        // none, the result is a null Json.
        for (const auto& page : sent)
            if (page["rid"] == "") return page;
        return Json();
    }
    std::vector<Json> screenshotResults() {
        std::vector<Json> out;
        for (const auto& sent : env.shell.sent()) {
            const auto& data = sent.message["data"];
            if (sent.message.value("event", "") == "fact.event" &&
                data.value("arg1", "") == "ai_ppt_screenshot_result")
                out.push_back(data["data"]);
        }
        return out;
    }
    // Holds the picture at `seconds`.
    void seekTo(int seconds) {
        // The position is read only after the engine settled twice, once for the seek and once for
        // the pause. A failed ASSERT leaves just this helper, so the calling test goes on.
        videoManager().seekTo(seconds, SeekFrom::sliderbar);
        env.settleEngine();
        videoManager().pause();
        env.settleEngine();
        ASSERT_EQ(videoManager().positionInSeconds(), seconds);
    }
};

TEST_F(CourseInsertFrameTest, TheFrameIsUploadedAndTheSavedListHoldsItsPage) {
    ASSERT_EQ(ids(), (std::vector<std::string>{"p1", "p2", "p3"}));
    // Second 2 lies in the first page, which runs from 1 s to 11 s, so the new page goes to index
    // 1 with start 2000.
    seekTo(2);
    env.run(store().dispatch(insertCourseFrame()));
    const auto sent = lastUpdate()["courseware_content"];
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[1]["rid"], "") << "within the first page: second";
    EXPECT_EQ(sent[1]["start"], 2000);
    EXPECT_EQ(sent[1]["fid"], "uploaded-1");
    EXPECT_EQ(ids(), (std::vector<std::string>{"p1", "p4", "p2", "p3"})) << "the list fetched again";
    ASSERT_TRUE(toast());
    EXPECT_EQ(toast()->text, "画面截图已插入AI课件");
    EXPECT_FALSE(store().state().course.isEditing);
    EXPECT_EQ(screenshotResults().at(0)["upload_result"], "success");
    EXPECT_EQ(captures().entryList(QDir::Files), QStringList()) << "the capture is gone";
    EXPECT_EQ(env.cloud.server.requestsTo("/storage/upload").size(), 1u);
}

TEST_F(CourseInsertFrameTest, AFrameBeforeTheFirstPageGoesFirst) {
    // Second 0 comes before the first page at 1 s, so the new page takes index 0 and pushes p1
    // down, where second 2 in the test above went behind it.
    seekTo(0);
    env.run(store().dispatch(insertCourseFrame()));
    const auto sent = lastUpdate()["courseware_content"];
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0]["rid"], "");
    EXPECT_EQ(sent[0]["start"], 0);
}

TEST_F(CourseInsertFrameTest, AFullDriveIsSaidAndThePageKeepsNoFile) {
    seekTo(0);
    // The refusal comes at the step before the storage upload, so the page gets no file id; it is
    // saved all the same, with an empty fid.
    env.cloud.server.script("POST", kUploadPre, HttpAnswer::json(R"({"code":64006,"message":"full"})"));
    // The list is saved after the upload: held there, the upload's toast is still up.
    env.cloud.server.hold("POST", kUpdate);
    auto outcome = probe::observe(store().dispatch(insertCourseFrame()));
    testenv::detail::settleOnRealEvents([&] { return !env.cloud.server.requestsTo(kUpdate).empty(); }, 5000);
    ASSERT_TRUE(toast());
    EXPECT_EQ(toast()->text, "网盘空间不足，无法插入截图");
    EXPECT_EQ(toast()->icon, kToastFailIcon);
    env.cloud.server.release("POST", kUpdate);
    testenv::continueOnCloud(outcome);
    const auto sent = lastUpdate()["courseware_content"];
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(insertedOf(sent)["fid"], "");
    EXPECT_EQ(captures().entryList(QDir::Files), QStringList());
    const auto results = screenshotResults();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]["upload_result"], "fail");
    EXPECT_EQ(results[0]["error_code"], 64006);
    EXPECT_EQ(results[0]["c"], "ai_ppt");
}

TEST_F(CourseInsertFrameTest, DeletingThePlaceholderWhileItUploadsCancelsQuietly) {
    seekTo(0);
    // Held in the middle of the upload, the insertion has its placeholder in the list but no id
    // for it yet.
    env.cloud.server.hold("POST", "/storage/upload");
    auto outcome = probe::observe(store().dispatch(insertCourseFrame()));
    testenv::detail::settleOnRealEvents(
        [&] { return !env.cloud.server.requestsTo("/storage/upload").empty(); }, 5000);
    ASSERT_EQ(ids().size(), 4u);
    std::shared_ptr<CourseNode> placeholder;
    for (const auto& page : store().state().course.data->detail->detailList)
        if (page->id.empty()) placeholder = page;
    ASSERT_TRUE(placeholder);
    ASSERT_TRUE(placeholder->id.empty());
    ASSERT_TRUE(placeholder->cancelToken);
    // The deletion comes before the release: when the held answer arrives, the insertion must find
    // itself cancelled and neither save the list nor show a failure.
    env.run(store().dispatch(deleteCoursewareNode(placeholder)));
    EXPECT_EQ(ids(), (std::vector<std::string>{"p1", "p2", "p3"}));
    env.cloud.server.release("POST", "/storage/upload");
    testenv::continueOnCloud(outcome);
    EXPECT_FALSE(toast() && toast()->icon == kToastFailIcon);
    EXPECT_TRUE(env.cloud.server.requestsTo(kUpdate).empty());
    EXPECT_EQ(captures().entryList(QDir::Files), QStringList()) << "a cancelled upload leaves no file";
    EXPECT_FALSE(store().state().course.isEditing);
}

TEST_F(CourseInsertFrameTest, CaptureFilesStayInTheCaptureFolder) {
    const QString root = cache.path() + "/course";
    const auto plain = newFrameCaptureFile("drive_v4", 2000);
    ASSERT_TRUE(plain);
    EXPECT_TRUE(plain->startsWith(root + "/drive_v4-2000-"));
    EXPECT_NE(*newFrameCaptureFile("drive_v4", 2000), *plain) << "each capture its own file";
    // Used as it is, a fid could lead out of the folder: "../x" below course names a file in the
    // cache root. The checks on path and name require that separators and double dots do not
    // survive.
    for (const std::string fid : {"../x", "a/b", "..", "x y"}) {
        const auto file = newFrameCaptureFile(fid, 0);
        ASSERT_TRUE(file);
        EXPECT_EQ(QFileInfo(*file).absolutePath(), root) << fid;
        EXPECT_FALSE(QFileInfo(*file).fileName().contains("..")) << fid;
    }
    auto written = testenv::waitFor(captureCurrentFrame("../x", 0));
    ASSERT_TRUE(written);
    EXPECT_EQ(QFileInfo(*written).absolutePath(), root);
    // Looks where "../x" would have landed, one level above the capture folder.
    EXPECT_EQ(QDir(cache.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList());
}

}  // namespace course_insert_frame_test
}  // namespace pelk
