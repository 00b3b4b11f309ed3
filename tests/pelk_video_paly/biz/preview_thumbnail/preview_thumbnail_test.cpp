/*
 * Follows the seek preview from the choice of a frame to its drawing. genServerThumbnailData turns
 * a time into a sheet URL and a rectangle, ServerThumbnail gets that sheet through
 * SpriteSheetCache and cuts the rectangle out, and PreviewThumbnail does both for the play data
 * held by videoManager(). The fetch is replaced by one that builds its image in memory and records
 * the URL. The cache and the manager are shared objects that outlive a test, so the drawing tests
 * use different URLs and the last one clears its play data.
 */
#include "pelk_video_paly/biz/preview_thumbnail/preview_thumbnail.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include "pelk_video_paly/biz/preview_thumbnail/preview_thumbnail_cms.h"
#include "pelk_video_paly/biz/preview_thumbnail/server_thumbnail.h"
#include "pelk_video_paly/biz/preview_thumbnail/server_thumbnail_data.h"
#include "pelk_video_paly/biz/preview_thumbnail/sprite_sheet_cache.h"
#include "pelk_video_paly/config/cms_service.h"
#include "pelk_video_paly/store/effects/video_manager.h"

using pelk::genServerThumbnailData;
using pelk::SeekPreviewData;
using toolkit::Json;

namespace {

// Sheets A [10000, 20000] and B [30000, 40000], five columns of 160 × 90 frames.
SeekPreviewData twoSheets() {
    SeekPreviewData data;
    data.totalFrameCount = 4;
    data.frameWidth = 160;
    data.frameHeight = 90;
    // Five columns but two frames a sheet, so index 1 is still in row 0, at x = 160.
    data.spriteColumn = 5;
    data.previewSpriteInfos = {{.url = "A", .frameCount = 2, .times = {10000, 20000}},
                               {.url = "B", .frameCount = 2, .times = {30000, 40000}}};
    return data;
}

TEST(PreviewFrameChoice, PicksTheFrameWhoseTimeComesNext) {
    struct Case {
        std::int64_t ms;
        std::optional<pelk::ServerThumbnailData> frame;
    };
    // At 15000 the next time is 20000, index 1 of A, so x runs from 160 to 319. At 25000 A has no
    // later time and B's first frame is taken. 40000 equals the last time and has no successor.
    // Zero and negative times give nothing, although 10000 would follow them. The two-point QRect
    // has inclusive corners, so (0, 0) to (159, 89) is also 160 × 90.
    const Case cases[] = {
        {5000, pelk::ServerThumbnailData{"A", QRect(QPoint(0, 0), QPoint(159, 89))}},
        {15000, pelk::ServerThumbnailData{"A", QRect(QPoint(160, 0), QPoint(319, 89))}},
        {25000, pelk::ServerThumbnailData{"B", QRect(0, 0, 160, 90)}},
        {39999, pelk::ServerThumbnailData{"B", QRect(160, 0, 160, 90)}},
        {40000, std::nullopt},
        {90000, std::nullopt},
        {0, std::nullopt},
        {-5, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ms);
        EXPECT_EQ(genServerThumbnailData(twoSheets(), c.ms), c.frame);
    }
}

TEST(PreviewFrameChoice, AnIndexPastTheFirstRowWrapsToTheNext) {
    SeekPreviewData data = twoSheets();
    // totalFrameCount is still 4 and frameCount is left out, yet index 7 is found: the choice goes
    // by the list of times.
    data.previewSpriteInfos = {{.url = "A", .times = {1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000}}};
    // 7.5 s is index 7: column 2 of row 1.
    const auto frame = genServerThumbnailData(data, 7500);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->rect, QRect(2 * 160, 1 * 90, 160, 90));
}

TEST(PreviewFrameChoice, NothingWithoutSheetsOrColumns) {
    EXPECT_FALSE(genServerThumbnailData(std::nullopt, 5000));
    SeekPreviewData noSheets = twoSheets();
    noSheets.previewSpriteInfos.clear();
    EXPECT_FALSE(genServerThumbnailData(noSheets, 5000));
    // The index is split into row and column by this count, so neither a missing count nor zero
    // can give a place. With five columns 5000 would pick A's first frame, so the empty result is
    // due to the count alone.
    for (const std::optional<std::int64_t> columns :
         {std::optional<std::int64_t>(), std::optional<std::int64_t>(0)}) {
        SeekPreviewData data = twoSheets();
        data.spriteColumn = columns;
        EXPECT_FALSE(genServerThumbnailData(data, 5000));
    }
}

// No configuration is set here, so this is the default. It holds only where the process has not
// read an off value before, since off sticks.
TEST(PreviewThumbnailSwitch, IsOnUnlessTheRemoteConfigurationSaysOff) {
    EXPECT_TRUE(pelk::PreviewThumbnailCMS::enable());
}

TEST(PreviewThumbnailSwitch, OffStaysOffForTheProcess) {
    pelk::CMSService::shared().setData({{"cloud_video_preview_thumbnail_enable",
                                         Json::array({{{"items", Json::array({{{"value", false}}})}}})}});
    EXPECT_FALSE(pelk::PreviewThumbnailCMS::enable());
    // An empty configuration means on by itself, so the false below can only come from the value
    // read earlier.
    pelk::CMSService::shared().setData(Json::object());
    EXPECT_FALSE(pelk::PreviewThumbnailCMS::enable()) << "read once";
}

// A sheet of 2 × 1 frames of 160 × 90: red, then blue.
QByteArray sheetBytes() {
    QImage sheet(320, 90, QImage::Format_RGB32);
    QPainter painter(&sheet);
    painter.fillRect(0, 0, 160, 90, Qt::red);
    painter.fillRect(160, 0, 160, 90, Qt::blue);
    // Painting has to end before the image is saved. PNG is lossless, so the pixel comparisons can
    // ask for the exact colours.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    sheet.save(&buffer, "PNG");
    return bytes;
}

class SheetFetches : public ::testing::Test {
protected:
    void SetUp() override {
        // The fetcher captures this fixture, so it may run only while the fixture lives. It
        // answers without waiting, which lets the tests look at the image right after setData.
        pelk::SpriteSheetCache::instance().setFetcher([this](std::string url) -> toolkit::Task<QImage> {
            asked.push_back(url);
            co_return QImage::fromData(sheetBytes());
        });
    }
    // One entry for each call of the fetcher, in order; a sheet served from the cache adds none.
    std::vector<std::string> asked;
};

TEST_F(SheetFetches, MovingWithinOneSheetFetchesItOnceAndCutsEachFrameOut) {
    pelk::ServerThumbnail thumbnail;
    thumbnail.resize(186, 115);
    struct Case {
        QRect rect;
        QColor colour;
    };
    for (const Case c : {Case{QRect(0, 0, 160, 90), Qt::red}, Case{QRect(160, 0, 160, 90), Qt::blue},
                         Case{QRect(0, 0, 160, 90), Qt::red}}) {
        thumbnail.setData({"http://cloud/sheet-a.jpg", c.rect});
        ASSERT_TRUE(thumbnail.hasImage());
        const QImage shot = thumbnail.grab().toImage();
        // (80, 45) is the middle of the 160 × 90 frame; (175, 100) is outside it but still inside
        // the 186 × 115 widget.
        EXPECT_EQ(shot.pixelColor(80, 45), c.colour);
        // Unscaled at the top left; the rest of the box stays clear.
        EXPECT_NE(shot.pixelColor(175, 100), c.colour);
    }
    EXPECT_EQ(asked, std::vector<std::string>{"http://cloud/sheet-a.jpg"});
}

TEST_F(SheetFetches, AFailedSheetLeavesTheLoadingTextAndIsAskedForAgain) {
    pelk::SpriteSheetCache::instance().setFetcher([this](std::string url) -> toolkit::Task<QImage> {
        asked.push_back(url);
        // Bytes that can't be decoded give a null QImage, which is how the failure reaches the
        // cache.
        co_return QImage::fromData(QByteArray("not an image"));
    });
    pelk::ServerThumbnail thumbnail;
    thumbnail.resize(186, 115);
    thumbnail.setData({"http://cloud/broken.jpg", QRect(0, 0, 160, 90)});
    EXPECT_FALSE(thumbnail.hasImage());
    // A second widget wants the same URL. Two recorded requests mean that the cache did not keep
    // the failure as a result.
    pelk::ServerThumbnail again;
    again.setData({"http://cloud/broken.jpg", QRect(0, 0, 160, 90)});
    EXPECT_EQ(asked.size(), 2u);
}

TEST_F(SheetFetches, AtZeroSecondsTheGreyLoadingBoxStandsInForTheFrame) {
    pelk::videoManager().rawVideoData = pelk::V2PlayData();
    // The preview finds its sprite data through the video manager, so it has to be there before
    // setSeconds.
    pelk::videoManager().rawVideoData->seekPreviewData = twoSheets();
    pelk::PreviewThumbnail preview;
    preview.resize(200, 157);
    preview.setSeconds(0);
    EXPECT_FALSE(preview.frame());
    const QImage shot = preview.grab().toImage();
    const QColor grey = shot.pixelColor(preview.frameRect().left() + 10, preview.frameRect().top() + 10);
    EXPECT_EQ(grey, QColor(0x33, 0x33, 0x33));
    // 15 s is 15000 ms, which falls to A's second frame. A is the only sheet asked for, so second
    // 0 fetched nothing.
    preview.setSeconds(15);
    ASSERT_TRUE(preview.frame());
    EXPECT_EQ(preview.frame()->url, "A");
    EXPECT_EQ(asked, std::vector<std::string>{"A"});
    pelk::videoManager().rawVideoData.reset();
}

}  // namespace
