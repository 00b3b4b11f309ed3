/*
 * Each test opens the 61 s video in a 1280 × 720 window, brings the control bar into one state and
 * takes one picture of the whole window. The state comes from a direct progress call, a store
 * dispatch or a mouse move on a slider. The checks then read single pixels of the picture next to
 * the widgets' own geometry, so positions inside a widget are first mapped to the window. Preview
 * data and chapters are put in after the window is open, because they belong to the video being
 * played.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QPainter>
#include <QTest>

#include "pelk_video_paly/biz/ai/video_ai_summary_page_actions.h"
#include "pelk_video_paly/biz/preview_thumbnail/sprite_sheet_cache.h"
#include "pelk_video_paly/component/slider/ai_section_card.h"
#include "pelk_video_paly/component/slider/ai_summary_slider.h"
#include "pelk_video_paly/component/slider/slider_preview_box.h"
#include "pelk_video_paly/component/slider/video_sliders.h"
#include "pelk_video_paly/widgets/video_paly/toolbar/play_time.h"
#include "tests/pelk_video_paly/support/screenshot.h"
#include "tests/pelk_video_paly/widgets/toolbar/toolbar_screen.h"
#include "toolkit/ui/continuous_slider.h"

// The control bar's states drawn on the offscreen platform and checked by their pixels;
// with PELK_SCREENSHOT_DIR set each picture is also left there for review
// (scripts/screenshots.sh does so).
namespace {

class ToolbarScreenshots : public testenv::ToolbarScreen {
public:
    // Moves the test clock on by 400 ms first, so timed changes due by then are done before the
    // window is drawn. Call it after the state is set up and before any pixel is read.
    QImage shot(const char* state) {
        testenv::clock().advance(400);
        return testenv::screenshot(video.get(), state);
    }
    QRect inWindowRect(QWidget* widget) const {
        return QRect(inWindow(widget, QPoint(0, 0)), widget->size());
    }
    // The move is sent to the slider itself, at mid height, with the x position cut to a whole
    // pixel.
    void hoverSlider(double fraction) {
        auto* slider = toolbar()->sliders()->slider();
        QTest::mouseMove(slider, QPoint(static_cast<int>(slider->width() * fraction), slider->height() / 2));
    }
};

TEST_F(ToolbarScreenshots, BarOverAPlayingVideo) {
    openAndPlay({1280, 720});
    // As the manager tells its observers on each whole second.
    toolbar()->sliders()->onDidUpdateProgress(25000, 61000);
    // These direct calls go past the manager, so the time label needs the same report in a call of
    // its own.
    toolbar()->sliders()->playTime()->onDidUpdateProgress(25000, 61000);
    const QImage image = shot("control_bar");
    const QRect bar = toolbar()->geometry();
    // The dark strip, the played part of the track in white, the rest translucent.
    EXPECT_LT(qGray(image.pixel(bar.left() + 300, bar.bottom() - 5)), 60);
    auto* slider = toolbar()->sliders()->slider();
    const QRect track = inWindowRect(slider);
    // The position is a percentage, hence the division by 100: 25 s of 61 s is about 41, so
    // roughly the first two fifths of the track are white.
    const int played = static_cast<int>(track.width() * toolbar()->sliders()->positionValue() / 100);
    // Guards the next sample, which is taken in the middle of the played part and would mean
    // little on a sliver of a few pixels.
    ASSERT_GT(played, 20);
    EXPECT_GT(qGray(image.pixel(track.left() + played / 2, track.center().y())), 230);
    EXPECT_LT(qGray(image.pixel(track.right() - 5, track.center().y())), 150);
    testenv::expectPendingAtEnd();
}

TEST_F(ToolbarScreenshots, HoverTimeLabel) {
    openAndPlay({1280, 720});
    hoverSlider(0.5);
    const QImage image = shot("hover_time_label");
    auto* box = toolbar()->sliders()->previewBox();
    ASSERT_TRUE(box && box->isShown() && !box->hasThumbnail());
    // Half of 61 s is 30.5 s, and the label shows whole seconds.
    EXPECT_EQ(box->timeText(), QStringLiteral("00:30"));
    EXPECT_EQ(box->height(), 30);
    // Counts bright pixels along the middle row of the box, which shows that text was drawn
    // without tying the test to a font.
    int white = 0;
    for (int x = box->geometry().left(); x <= box->geometry().right(); ++x)
        white += qGray(image.pixel(x, box->geometry().center().y())) > 200;
    EXPECT_GT(white, 3) << "the time's text";
}

TEST_F(ToolbarScreenshots, HoverThumbnail) {
    pelk::SpriteSheetCache::instance().setFetcher([](std::string) -> toolkit::Task<QImage> {
        // Room for all 61 frames: five columns of 160 × 90, thirteen rows.
        QImage sheet(5 * 160, 13 * 90, QImage::Format_RGB32);
        sheet.fill(QColor(0x2E, 0x8B, 0x57));
        co_return sheet;
    });
    openAndPlay({1280, 720});
    pelk::SeekPreviewData sprites;
    sprites.totalFrameCount = 61;
    sprites.frameWidth = 160;
    sprites.frameHeight = 90;
    sprites.spriteColumn = 5;
    sprites.previewSpriteInfos.resize(1);
    sprites.previewSpriteInfos[0].url = "http://cloud/sheet.png";
    // One time per frame in milliseconds, 1000 to 61000, matching the total of 61 set above.
    for (int k = 1; k <= 61; ++k) sprites.previewSpriteInfos[0].times.push_back(k * 1000);
    pelk::videoManager().rawVideoData->seekPreviewData = sprites;
    pelk::store().dispatch(pelk::ToolbarShowAction{.hoverOff = false});
    settle();
    hoverSlider(0.4);
    const QImage image = shot("hover_thumbnail");
    auto* box = toolbar()->sliders()->previewBox();
    ASSERT_TRUE(box && box->hasThumbnail());
    EXPECT_EQ(box->size(), QSize(200, 157));
    // The frame starts 7 px inside the box, and 80 and 45 are half its width and height, so this
    // is the frame's centre.
    const QPoint frame = box->geometry().topLeft() + QPoint(7 + 80, 7 + 45);
    EXPECT_EQ(image.pixelColor(frame), QColor(0x2E, 0x8B, 0x57)) << "the sheet's frame, unscaled";
}

TEST_F(ToolbarScreenshots, SectionedBarWithItsCard) {
    openAndPlay({1280, 720});
    auto task = std::make_shared<pelk::AISectionSummaryTask>();
    task->taskStatus = pelk::AITaskStatus::success;
    task->data = {
        {.id = "1", .start = 0, .end = 15000, .headline = "开场介绍", .summary = "主持人介绍今天的话题。"},
        {.id = "2",
         .start = 15000,
         .end = 42000,
         .headline = "第一部分：如何规划一次长途旅行",
         .summary = "从预算、路线和季节三个方面讲解如何规划一次长途旅行，并给出了几个实用的清单和建议，"
                    "帮助观众在出发前做好准备，避免常见的错误。"},
        {.id = "3", .start = 42000, .end = 61000, .headline = "总结", .summary = "回顾要点。"}};
    pelk::store().dispatch(pelk::AISummaryUpdateAction{.vmSectionSummary = pelk::VMSectionSummary{task, {}}});
    env.runUntil([&] { return toolbar()->sliders()->showsSections(); });
    auto* bar = toolbar()->sliders()->sectionSlider();
    // The middle of the bar is 30.5 s, inside the second chapter (15 to 42 s), whose long texts
    // fill the card most.
    QTest::mouseMove(bar, QPoint(bar->width() / 2, bar->height() / 2));
    const QImage image = shot("sectioned_bar_card");
    ASSERT_TRUE(bar->card());
    const QRect card = bar->card()->parentWidget()->geometry();
    EXPECT_EQ(card.width(), 400);
    // QRect::bottom() is the last row inside the rectangle, so 1 is added on both sides to compare
    // real edges: the card ends 21 px above the bar's bottom.
    EXPECT_EQ(card.bottom() + 1, inWindowRect(bar).bottom() + 1 - 21);
    EXPECT_LT(qGray(image.pixel(card.left() + 5, card.center().y())), 60);
}

}  // namespace
