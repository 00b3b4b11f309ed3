#include <gtest/gtest.h>

#include "fake_cloud/cloud_routes.h"
#include "pelk_video_paly/apis/cloud_api.h"
#include "pelk_video_paly/apis/file_upload.h"
#include "pelk_video_paly/media_source.h"
#include "tests/pelk_video_paly/support/cloud_env.h"

namespace {

// The stand-in cloud's own fixtures are read by the calls the window makes: the demo
// and the end-to-end runs can rely on them.
TEST(CloudFixtures, EveryCallReadsTheShippedFixtures) {
    testenv::CloudEnv cloud;
    fake_cloud::installCloudRoutes(cloud.server, FAKE_CLOUD_FIXTURES);

    auto play = testenv::runOnCloud(pelk::requestVideoPlayInfo("sample"));
    ASSERT_TRUE(play->succeeded());
    ASSERT_TRUE(play->value->has_value());
    EXPECT_EQ((*play->value)->data->fileName, "sample.mp4");

    EXPECT_TRUE(testenv::runOnCloud(pelk::getFileInfo("sample"))->succeeded());
    pelk::MediaSource source;
    source.fid = "sample";
    EXPECT_TRUE(testenv::runOnCloud(pelk::getPreviewPlayInfo(source))->succeeded());
    auto audio = testenv::runOnCloud(pelk::getAudioPlayInfo("sample"));
    if (audio->error) {
        try {
            std::rethrow_exception(audio->error);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
    }
    EXPECT_TRUE(testenv::runOnCloud(pelk::getAudioPlayList("a.mp3", "after", "sample", "0"))->succeeded());
    auto series = testenv::runOnCloud(pelk::sendPOST(toolkit::Json::object()));
    ASSERT_TRUE(series->succeeded());
    EXPECT_FALSE(series->value->isFail());
}

}  // namespace
