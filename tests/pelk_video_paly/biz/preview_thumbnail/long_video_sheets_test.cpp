#include <gtest/gtest.h>

#include <QFile>
#include <QImage>

#include "fake_cloud/fixture_media.h"
#include "pelk_video_paly/biz/preview_thumbnail/server_thumbnail_data.h"
#include "pelk_video_paly/model/clarity_data.h"
#include "toolkit/json/json_parse.h"

namespace {

// The stand-in cloud's 61 s video: its play reply's sprite description and the sheets
// it serves agree, so the frame chosen for each second is that second's own colour.
TEST(LongVideoSheets, EverySecondPicksItsOwnFrame) {
    ASSERT_TRUE(fake_cloud::ensureFixtureMedia(FAKE_CLOUD_MEDIA));
    QFile file(QStringLiteral(FAKE_CLOUD_FIXTURES "/play/drive_long.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto reply = toolkit::parseJson(file.readAll().toStdString());
    const auto play = pelk::V2PlayData::fromJson(reply["data"]);
    ASSERT_TRUE(play.seekPreviewData);
    EXPECT_EQ(play.seekPreviewData->totalFrameCount, 61);
    for (int second = 0; second < 61; ++second) {
        SCOPED_TRACE(second);
        const auto frame = pelk::genServerThumbnailData(play.seekPreviewData, second * 1000 + 500);
        ASSERT_TRUE(frame);
        const std::string name = frame->url.substr(frame->url.rfind('/') + 1);
        const QImage sheet(QString::fromStdString(std::string(FAKE_CLOUD_MEDIA) + "/" + name));
        ASSERT_FALSE(sheet.isNull()) << name;
        EXPECT_EQ(sheet.pixelColor(frame->rect.center()), fake_cloud::spriteFrameColour(second));
    }
}

}  // namespace
