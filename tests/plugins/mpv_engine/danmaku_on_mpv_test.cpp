/*
 * Plays a clip on the mpv engine with the danmaku view over it and checks the bullets by their
 * geometry and by the pixels of a grabbed picture. The test waits for the first video frame, sends
 * one batch of bullets through the player's barrage controller and lets about two seconds of real
 * time pass. It needs an X server and is skipped on any other Qt platform. Teardown takes things
 * apart from the outside in: view, player, engine.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <functional>
#include <memory>

#include "plugins/mpv_engine/mpv_engine.h"
#include "tests/plugins/mpv_engine/real_time_follower.h"
#include "tests/plugins/mpv_engine/test_media.h"
#include "tests/support/test_env.h"
#include "tests/support/wait_for.h"
#include "toolkit/async/event_loop.h"
#include "vell_video_plugin/component/barrage/barrage_layer.h"
#include "vell_video_plugin/component/barrage/barrage_wall.h"
#include "vell_video_plugin/component/barrage/vell_barrage_widget.h"
#include "vell_video_plugin/component/player/zenta_player.h"
#include "vell_video_plugin/component/player/zenta_video_widget.h"
#include "vell_video_plugin/core/video_init.h"
#include "vell_video_plugin/core/video_player_controller.h"
#include "vell_video_plugin/core/zenta_player_controller.h"

using namespace vell;

namespace {

// A kit player built from the render view and the danmaku view, playing a clip on the
// libmpv engine in a real window, with danmaku sent the way a host sends them.
class DanmakuMpvOverlayOnVideo : public ::testing::Test, protected testenv::RealTimeFollower {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != "xcb")
            GTEST_SKIP() << "needs the X server of Xvfb (QT_QPA_PLATFORM=xcb under xvfb-run -a)";
        // Set before the engine is constructed, so that it is already in place when the engine
        // starts.
        qputenv(plugins::MpvEngine::kHeadlessVariable, "1");
        engine = std::make_unique<plugins::MpvEngine>();
    }
    void TearDown() override {
        // TearDown also runs after a skip in SetUp, and then there is no engine to take down.
        if (!engine) return;
        // The view was given a raw pointer to the player, so it has to go first.
        view.reset();
        if (player) {
            // destroy() finishes asynchronously, so the controller is kept alive until it reports
            // done and the clock has moved on.
            auto end = probe::observe(player->destroy());
            runUntil([&] { return end->done; });
            testenv::clock().advance(1000);
            player.reset();
        }
        engine.reset();
        toolkit::drainPosted();
    }

    std::unique_ptr<plugins::MpvEngine> engine;
    std::unique_ptr<ZentaPlayerController> player;
    std::unique_ptr<ZentaPlayer> view;
};

}  // namespace

TEST_F(DanmakuMpvOverlayOnVideo, BulletsFlyOverTheUpperPartOfThePlayingPicture) {
    // A process-wide switch, set before the player is built.
    VideoInit::instance().barrageSwitch = true;
    VideoSource source;
    source.url = testmedia::clips().clip.toStdString();
    player = std::make_unique<ZentaPlayerController>(source);
    view = std::make_unique<ZentaPlayer>(
        player.get(), std::make_shared<const ZentaPlayerConfig>(std::vector<ZentaPlayerWidgetConfig>{
                          {"widgetIdPlayerWidget", nullptr, {}}, {"widgetBarrage", nullptr, {}}}));
    view->resize(960, 540);
    view->show();
    toolkit::detach(player->startPlay());
    runUntil([&] { return player->controller() && player->controller()->value().isFirstFrame; });

    // Index 1 because the config lists the player widget first and the danmaku second; changing
    // that order makes the cast give null.
    auto* danmaku = dynamic_cast<VELLBarrageWidget*>(view->videoWidget()->views().at(1));
    ASSERT_NE(danmaku, nullptr);
    const char* texts[] = {"前方高能", "这段好看",   "哈哈哈哈哈", "第一次看到这种测试图",
                           "2333",     "颜色好鲜艳", "弹幕飞过",   "awesome",
                           "好耶",     "再来一遍"};
    BarrageState state;
    state.timeLine = 0;
    // Forty bullets at 0, 40 and so on up to 1560, all within the 2000 the test then waits; the
    // ten texts repeat four times.
    for (int i = 0; i < 40; ++i)
        state.barrages.push_back({i * 40, texts[i % std::size(texts)], BarrageLevel::low, i == 0});
    player->barrageController()->sendEvent({state, "onDataUpdate", 0});
    const auto start = elapsed();
    runUntil([&] { return elapsed() - start > 2000; });

    auto* wall = danmaku->layer()->wall();
    ASSERT_FALSE(wall->bulletViews().empty());
    const QImage image = view->grab().toImage();
    const auto folder = qEnvironmentVariable("PELK_SCREENSHOT_DIR");
    if (!folder.isEmpty()) image.save(folder + "/danmaku_over_video.png");
    // The layer is the upper 40 %: every bullet flies there, clear of the lower part.
    EXPECT_EQ(wall->geometry(), QRect(0, 0, 960, 216));
    int onScreen = 0;
    for (const auto& bullet : wall->bulletViews()) {
        // Tracks are 25 pixels high: track 8 starts at 200 and passes, track 9 would start at 225
        // and fail.
        EXPECT_LT(bullet->track * 25, 216);
        // Counts a bullet if any part of it lies between the left and right edges.
        if (bullet->x() < 960 && bullet->x() + bullet->pos->width > 0) ++onScreen;
    }
    EXPECT_GE(onScreen, 5);
    // White text where a bullet stands: its brightest pixel is white.
    const auto& first = *wall->bulletViews().front();
    int brightest = 0;
    // Scans the 25 rows of the bullet's track. The columns are clamped to the picture, since a
    // bullet may stick out on either side and pixel() needs valid coordinates.
    for (int y = first.track * 25; y < first.track * 25 + 25; ++y)
        for (int x = std::max(0, static_cast<int>(first.x()));
             x < std::min(960.0, first.x() + first.pos->width); ++x)
            brightest = std::max(brightest, qGray(image.pixel(x, y)));
    EXPECT_GE(brightest, 200);
}
