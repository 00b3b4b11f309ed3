#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "pelk_video_paly/biz/common/toast.h"
#include "pelk_video_paly/biz/episode/widgets/episode_auto_play_alert.h"
#include "pelk_video_paly/biz/episode/widgets/play_next_icon.h"
#include "pelk_video_paly/component/popover.h"
#include "pelk_video_paly/electron_channel.h"
#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/store/effects/video_manager.h"
#include "pelk_video_paly/store/window_actions.h"
#include "pelk_video_paly/utils/image_util.h"
#include "pelk_video_paly/utils/window_service.h"
#include "pelk_video_paly/widgets/page_background.h"
#include "pelk_video_paly/widgets/video_paly/video.h"
#include "tests/pelk_video_paly/support/screenshot.h"
#include "tests/pelk_video_paly/support/window_env.h"
#include "tests/support/test_env.h"
#include "toolkit/async/event_loop.h"

// The next-episode views drawn on the offscreen platform and checked by their pixels;
// with PELK_SCREENSHOT_DIR set each picture is also left there for review
// (scripts/screenshots.sh does so).
namespace {

using toolkit::Json;

const Json kNext = {{"fid", "drive_v2"},
                    {"file_name", "第二集 山路，一段很长很长的名字用来看两行怎样折断.mp4"},
                    {"size", 10485760},
                    {"duration", 754}};

bool isWhite(const QColor& c) {
    return c.red() > 230 && c.green() > 230 && c.blue() > 230;
}

int whiteIn(const QImage& image, const QRect& area) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) n += isWhite(image.pixelColor(x, y));
    return n;
}

class EpisodeScreenshots : public ::testing::Test {
protected:
    testenv::WindowEnv window;
};

TEST_F(EpisodeScreenshots, AutoPlayAlertOverTheVideo) {
    pelk::electronChannel().initArgs({"--env=daily", "--playerId=p1", "--type=cloud", "--subType=video",
                                      "--from=list", "--fid=drive_v1", "--uid=u1"});
    auto video = std::make_unique<pelk::Video>();
    video->resize(1200, 678);
    video->show();
    window.answerUserInfo();
    toolkit::drainPosted();
    pelk::store().dispatch(pelk::UpdateWindowStateAction{.style = pelk::WindowStyle::normal});
    pelk::windowService().windowSize = QSize(1200, 678);
    auto* alert = video->autoPlayAlert();
    alert->onNextPlayVideoChange(kNext);
    alert->onDidUpdateProgress(597000, 600000);
    ASSERT_TRUE(alert->isShown());
    const QImage image = testenv::screenshot(video.get(), "auto_play_alert");

    // 177 px from the left, 92 px above the bottom, 397 × 137.
    EXPECT_EQ(alert->geometry(), QRect(177, 678 - 92 - 137, 397, 137));
    // The frosted fill inside the panel, the black page outside it.
    const QColor inside = image.pixelColor(alert->x() + 200, alert->y() + 80);
    EXPECT_NEAR(inside.red(), 0x1F * 0.95, 4);
    EXPECT_EQ(image.pixelColor(alert->x() - 5, alert->y() + 80), QColor(Qt::black));
    // White text: the countdown and the two labels.
    EXPECT_GT(whiteIn(image, QRect(alert->x() + 12, alert->y() + 95, 200, 30)), 20);
    EXPECT_GT(whiteIn(image, alert->playButton()->geometry().translated(alert->pos())), 10);
    video.reset();
    testenv::clock().advance(pelk::Toast::kDefaultLifetimeMs + 3000);
    window.shell.answerAll();
}

TEST_F(EpisodeScreenshots, NextEpisodeCardOnHover) {
    // The thumbnail comes through the image cache: a picture of two colours, a red
    // left half and a blue right half, to see it scaled to cover.
    QTemporaryDir dir;
    const QString picture = dir.filePath("thumb.png");
    QImage drawn(200, 100, QImage::Format_RGB32);
    drawn.fill(Qt::blue);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) drawn.setPixelColor(x, y, Qt::red);
    ASSERT_TRUE(drawn.save(picture));
    std::vector<std::string> asked;
    pelk::ImageUtil::facilities().cachedImageFile =
        [&asked, picture](std::string url, pelk::HeaderList) -> toolkit::Task<QString> {
        asked.push_back(url);
        co_return picture;
    };
    Json next = kNext;
    next["big_thumbnail"] = "https://img.example/thumb.png";
    auto host = std::make_unique<QWidget>();
    pelk::fillPageBackground(host.get(), Qt::black);
    host->resize(900, 360);
    pelk::videoManager().nextFile = next;
    auto* icon = new pelk::PlayNextIcon(host.get());
    icon->move(20, 300);
    host->show();
    QTest::mouseMove(host->windowHandle(), QPoint(5, 5));
    QTest::mouseMove(host->windowHandle(), QPoint(40, 315));
    ASSERT_TRUE(icon->popover()->isOpen());
    testenv::clock().advance(pelk::Popover::kAnimationMs);
    toolkit::drainPosted();
    EXPECT_EQ(asked, std::vector<std::string>{"https://img.example/thumb.png"});
    const QImage image = testenv::screenshot(host.get(), "next_episode_card");
    const QRect card = icon->popover()->contentGeometry();
    EXPECT_EQ(card.height(), 125);
    // The picture covers the 99 × 62 box: red at its left, blue at its right (the
    // 2:1 picture is cut at its sides); the name and "下个视频" are white.
    const QRect thumb(card.left() + 16, card.top() + 16, 99, 62);
    const QColor left = image.pixelColor(thumb.left() + 20, thumb.center().y());
    const QColor right = image.pixelColor(thumb.right() - 20, thumb.center().y());
    EXPECT_GT(left.red(), 200);
    EXPECT_LT(left.blue(), 50);
    EXPECT_GT(right.blue(), 200);
    EXPECT_LT(right.red(), 50);
    EXPECT_GT(whiteIn(image, QRect(card.left() + 16 + 99 + 10, card.top() + 16, 200, 40)), 20);
    EXPECT_GT(whiteIn(image, QRect(card.left() + 16, card.bottom() - 30, 80, 24)), 10);
    // The white icon.
    EXPECT_GT(whiteIn(image, icon->geometry().adjusted(12, 0, 0, 0)), 10);
    pelk::videoManager().nextFile.reset();
}

}  // namespace
