#include <gtest/gtest.h>

#include <QNetworkAccessManager>
#include <QNetworkReply>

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
    cloud.installFixtures();

    auto play = testenv::runOnCloud(pelk::requestVideoPlayInfo("sample"));
    ASSERT_TRUE(play->succeeded());
    ASSERT_TRUE(play->value->has_value());
    // Three layers are unwrapped here: the outcome's value, the optional reply inside it and the
    // reply's data. The two assertions above guard the first two.
    EXPECT_EQ((*play->value)->data->fileName, "sample.mp4");

    EXPECT_TRUE(testenv::runOnCloud(pelk::getFileInfo("sample"))->succeeded());
    pelk::MediaSource source;
    source.fid = "sample";
    EXPECT_TRUE(testenv::runOnCloud(pelk::getPreviewPlayInfo(source))->succeeded());
    auto audio = testenv::runOnCloud(pelk::getAudioPlayInfo("sample"));
    // The stored error is rethrown to get at its text, so a fixture that cannot be read is
    // reported with its reason and not as a bare false.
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

// The small drive: a folder of four videos, one with two clarities whose clips the
// stand-in serves in ranges, one still transcoding, one without play data.
TEST(CloudFixtures, DriveFolderFilesAndPlayInformation) {
    testenv::CloudEnv cloud;
    cloud.installFixtures();

    auto file = testenv::runOnCloud(pelk::getFileInfo("drive_v1"));
    ASSERT_TRUE(file->succeeded());
    EXPECT_EQ(file->value->data->pdirFid, "drive_dir");
    auto folder = testenv::runOnCloud(pelk::getFileInfo("drive_dir"));
    ASSERT_TRUE(folder->succeeded());
    EXPECT_EQ(folder->value->data->file, false);
    for (const char* fid : {"drive_v2", "drive_v3", "drive_v4"}) {
        auto other = testenv::runOnCloud(pelk::getFileInfo(fid));
        ASSERT_TRUE(other->succeeded());
        EXPECT_EQ(other->value->data->pdirFid, "drive_dir") << fid;
    }

    auto play = testenv::runOnCloud(pelk::requestVideoPlayInfo("drive_v1"));
    ASSERT_TRUE(play->succeeded());
    // This refers into the outcome held by play, so play has to stay alive until the loop at the
    // end has used the addresses.
    const auto& list = *(*play->value)->data->videoList;
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].resolution, "super");
    EXPECT_EQ(list[1].resolution, "high");

    auto transcoding = testenv::runOnCloud(pelk::requestVideoPlayInfo("drive_v2"));
    // at() throws on an empty list, which fails the test instead of reading past the end.
    EXPECT_EQ((*transcoding->value)->data->videoList->at(0).transStatus, "transcoding");
    // A video without play data still yields a reply: the reply is there, its data is empty, and
    // the code tells why.
    auto noData = testenv::runOnCloud(pelk::requestVideoPlayInfo("drive_v3"));
    EXPECT_FALSE((*noData->value)->data);
    EXPECT_EQ((*noData->value)->code, 23008);

    QNetworkAccessManager network;
    for (const auto& clarity : list) {
        QNetworkRequest request(QUrl(QString::fromStdString(*clarity.videoInfo->url)));
        // Both ends of a byte range count, so 0-99 asks for 100 bytes. Status 206 together with a
        // size of 100 shows that the range was honoured and the whole clip was not sent.
        request.setRawHeader("Range", "bytes=0-99");
        std::unique_ptr<QNetworkReply> reply(network.get(request));
        // get() returns before the answer has arrived, so the reply may be read only after this
        // wait.
        testenv::detail::settleOnRealEvents([&] { return reply->isFinished(); }, 10000);
        EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 206);
        const auto bytes = reply->readAll();
        ASSERT_EQ(bytes.size(), 100);
        // An MP4 file opens with a box made of a four-byte size followed by its type, which puts
        // "ftyp" at offset 4.
        EXPECT_EQ(bytes.mid(4, 4), "ftyp");
    }
}

// A video alone in its folder whose two clarities are clips of two sizes, each with
// two sound tracks: what a clarity or sound-track switch can be seen on.
TEST(CloudFixtures, DubbedVideoInTwoSizesInAFolderOfItsOwn) {
    testenv::CloudEnv cloud;
    cloud.installFixtures();

    auto file = testenv::runOnCloud(pelk::getFileInfo("drive_dub"));
    ASSERT_TRUE(file->succeeded());
    EXPECT_EQ(file->value->data->pdirFid, "drive_dub_dir");
    auto folder = testenv::runOnCloud(pelk::getFileInfo("drive_dub_dir"));
    ASSERT_TRUE(folder->succeeded());
    EXPECT_EQ(folder->value->data->file, false);

    auto play = testenv::runOnCloud(pelk::requestVideoPlayInfo("drive_dub"));
    ASSERT_TRUE(play->succeeded());
    const auto& list = *(*play->value)->data->videoList;
    ASSERT_EQ(list.size(), 2u);
    // A missing width or height becomes 0, so a fixture without sizes fails the comparison below
    // instead of dereferencing an empty value.
    const auto size = [](const pelk::VideoInfo& info) {
        return std::make_pair(pelk::toDouble(info.width.value_or(0)),
                              pelk::toDouble(info.height.value_or(0)));
    };
    const auto& super = *list[0].videoInfo;
    const auto& high = *list[1].videoInfo;
    EXPECT_EQ(size(super), std::make_pair(640.0, 360.0));
    EXPECT_EQ(size(high), std::make_pair(320.0, 180.0));
    // With equal addresses a clarity switch would load the same clip again, and there would be
    // nothing to see.
    EXPECT_NE(super.url, high.url);

    QNetworkAccessManager network;
    QNetworkRequest request(QUrl(QString::fromStdString(*high.url)));
    request.setRawHeader("Range", "bytes=0-3");
    std::unique_ptr<QNetworkReply> reply(network.get(request));
    testenv::detail::settleOnRealEvents([&] { return reply->isFinished(); }, 10000);
    // A Matroska file starts with the four-byte EBML identifier, so the range 0-3 is enough to
    // recognise it.
    EXPECT_EQ(reply->readAll(), QByteArray::fromHex("1a45dfa3")) << "not a Matroska file";
}

}  // namespace
