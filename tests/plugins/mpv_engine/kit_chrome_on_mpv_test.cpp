/*
 * Runs the kit's own widgets over a clip played by the real mpv engine, and judges them by the
 * pixels of grabbed windows. SetUp puts in a fixed network answer, an engine and a route that
 * catches the full-screen page; openPlaying() then makes the player and its page and waits for the
 * first frame. The tests click widgets, wait for player state or let real time pass, and only then
 * grab the picture. Positions in the checks are worked out for the 960×540 page that openPlaying()
 * shows.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <functional>
#include <memory>

#include "plugins/mpv_engine/mpv_engine.h"
#include "tests/plugins/mpv_engine/real_time_follower.h"
#include "tests/plugins/mpv_engine/test_media.h"
#include "tests/support/show_until_closed.h"
#include "tests/support/test_env.h"
#include "tests/support/wait_for.h"
#include "toolkit/async/event_loop.h"
#include "toolkit/net/connectivity.h"
#include "vell_video_plugin/component/bars/vell_extend_widgets.h"
#include "vell_video_plugin/component/bars/vell_mini_bottom_bar.h"
#include "vell_video_plugin/component/foundation/event_handler.h"
#include "vell_video_plugin/component/full_screen/vell_full_screen.h"
#include "vell_video_plugin/component/more/plugin_page.h"
#include "vell_video_plugin/component/overlays/vell_mini_tool_panel_widget.h"
#include "vell_video_plugin/component/overlays/zenta_lock_widget.h"
#include "vell_video_plugin/component/player/zenta_player_config.h"
#include "vell_video_plugin/core/video_player_controller.h"
#include "vell_video_plugin/core/zenta_player_controller.h"

using namespace vell;

namespace {

// Answers wifi whatever network the test machine has, so the kit's behaviour does not vary with
// it.
class WifiOnly : public toolkit::ConnectivityBackend {
public:
    toolkit::Task<toolkit::ConnectivityResult> checkConnectivity() override {
        co_return toolkit::ConnectivityResult::wifi;
    }
};

// The kit's chrome over a clip playing on the libmpv engine in real windows: the
// plug-in page, the full-screen page it opens, the replay view at the end.
class KitChromeMpvOverlayOnVideo : public ::testing::Test, protected testenv::RealTimeFollower {
protected:
    // A skip leaves engine null, which is how TearDown knows that there is nothing to undo.
    void SetUp() override {
        if (QGuiApplication::platformName() != "xcb")
            GTEST_SKIP() << "needs the X server of Xvfb (QT_QPA_PLATFORM=xcb under xvfb-run -a)";
        qputenv(plugins::MpvEngine::kHeadlessVariable, "1");
        toolkit::connectivity().setBackend(std::make_shared<WifiOnly>());
        engine = std::make_unique<plugins::MpvEngine>();
        // The page is remembered here because the kit makes it itself, and the tests have no other
        // handle on it.
        setFullScreenRoute([this](QWidget* shown) {
            fullScreen = shown;
            return testenv::showUntilClosed(shown);
        });
    }
    // Goes from the outside in: the widgets first, since the page was given a bare pointer to the
    // player, then the player, then the engine that plays for it. The route is cleared because its
    // lambda captures this fixture.
    void TearDown() override {
        if (!engine) return;
        // The pointer is null if no page was opened or if it has already been deleted, and
        // deleting null does nothing.
        delete fullScreen;
        page.reset();
        setFullScreenRoute({});
        if (player) {
            // destroy() only starts the work; the player must stay alive until the task is done,
            // so it is waited for before the reset.
            auto end = probe::observe(player->destroy());
            runUntil([&] { return end->done; });
            testenv::clock().advance(6000);
            player.reset();
        }
        engine.reset();
        toolkit::drainPosted();
    }
    void openPlaying() {
        VideoSource source;
        source.url = testmedia::clips().clip.toStdString();
        source.title = "测试视频 1280×720";
        player = std::make_unique<ZentaPlayerController>(source);
        page = std::make_unique<PluginPage>(
            player.get(), std::make_shared<const ZentaPlayerConfig>(
                              std::vector<ZentaPlayerWidgetConfig>{{"widgetIdPlayerWidget", nullptr, {}}}));
        // 960×540 is 16:9 like the clip, so the picture fills the page without bars of its own.
        // The pixel positions in the tests depend on this size.
        page->resize(960, 540);
        page->show();
        // The controller does not have to exist right after the page is shown, so it is tested for
        // null on each check.
        runUntil([&] { return player->controller() && player->controller()->value().isFirstFrame; });
    }
    // The position is in the widget's own coordinates. Work the click posted is run before
    // returning, so a caller can check its effect on the next line.
    static void click(QWidget* widget, QPoint at) {
        QTest::mouseClick(widget, Qt::LeftButton, {}, at);
        toolkit::drainPosted();
    }
    // Writes a picture only when the variable names a folder; the checks work on the image in
    // memory either way.
    static void keep(const QImage& image, const char* name) {
        const auto folder = qEnvironmentVariable("PELK_SCREENSHOT_DIR");
        if (!folder.isEmpty()) image.save(folder + "/" + name + ".png");
    }
    // Gives the highest grey value in the box, from 0 to 255, with both edges included as QRect
    // counts them. An empty box gives 0 and so fails the callers' lower limits. The box has to lie
    // inside the image.
    static int brightestIn(const QImage& image, const QRect& box) {
        int brightest = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                brightest = std::max(brightest, qGray(image.pixel(x, y)));
        return brightest;
    }

    std::unique_ptr<plugins::MpvEngine> engine;
    std::unique_ptr<ZentaPlayerController> player;
    std::unique_ptr<PluginPage> page;
    // Becomes null by itself when the page is deleted, so TearDown cannot delete it twice.
    QPointer<QWidget> fullScreen;
};

}  // namespace

TEST_F(KitChromeMpvOverlayOnVideo, ThePluginPageShowsItsBarsOverThePicture) {
    openPlaying();
    // The clip lasts three seconds: on a slow (sanitised) build it would end, and the
    // end view take the bars' place, before the picture is taken. The bars are looked
    // at over the paused picture instead.
    player->pause();
    // Pausing takes effect later, so the test waits until the store says so before it touches the
    // bars.
    runUntil([&] { return player->store().state().playerState == PlayerState::paused; });
    auto* panel = dynamic_cast<VELLMiniToolPanelWidget*>(page->view("widgetToolPanelWidget"));
    ASSERT_NE(panel, nullptr);
    // Shown afresh, so that its 5 s timer cannot put the bars away while they are grabbed:
    // a tap on shown bars hides them, the next shows them again.
    if (!panel->panelHidden()) click(panel, QPoint(200, 200));
    click(panel, QPoint(200, 200));
    // Time for the bars to appear, well short of the 5 s after which they would go again.
    runFor(600);
    ASSERT_FALSE(panel->panelHidden());
    auto* bar = dynamic_cast<VELLMiniBottomBar*>(page->view("widgetMiniBottomBar"));
    const QImage image = page->grab().toImage();
    keep(image, "kit_plugin_page_bars");
    // White time text and full-screen icon in the bottom row, the title in the top one.
    // The time's small digits are anti-aliased, so their brightest pixel can stay a little
    // below full white; the bar under them is dark.
    const auto row = bar->row()->geometry();
    // Widget geometry is relative to the parent, so the row's corner is added: a label at (12, 8)
    // in a row at (0, 500) is looked for at (12, 508). This matches the page's image as long as
    // the row's parent starts at the page's own corner.
    EXPECT_GE(brightestIn(image, bar->timeText()->geometry().translated(row.topLeft())), 170);
    EXPECT_GE(brightestIn(image, bar->fullScreenButton()->geometry().translated(row.topLeft())), 200);
    EXPECT_GE(brightestIn(image, QRect(10, 10, 200, 30)), 200);
}

TEST_F(KitChromeMpvOverlayOnVideo, TheLockedFullScreenPageShowsTheLockIconOnly) {
    openPlaying();
    auto* bar = dynamic_cast<VELLMiniBottomBar*>(page->view("widgetMiniBottomBar"));
    click(bar->fullScreenButton(), bar->fullScreenButton()->rect().center());
    // The page arrives through the route set in SetUp, so its pointer is what tells that it has
    // opened.
    runUntil([&] { return !fullScreen.isNull(); });
    auto* content = fullScreen->findChild<VELLFullScreen*>();
    std::vector<ZentaBaseWidget*> roots;
    // findKitView() searches a list of root widgets, while the full-screen page keeps nodes that
    // wrap them.
    for (const auto& node : content->nodes()) roots.push_back(node.baseWidget);
    auto* panel = dynamic_cast<VELLMiniToolPanelWidget*>(findKitView(roots, "widgetToolPanelWidget"));
    click(panel, QPoint(200, 200));
    auto* unlock = dynamic_cast<ZentaUnLockWidget*>(findKitView(roots, "widgetUnLock"));
    click(unlock->button(), unlock->button()->rect().center());
    auto* lock = dynamic_cast<ZentaLockWidget*>(findKitView(roots, "widgetLock"));
    ASSERT_TRUE(lock->locked());
    runFor(500);
    const QImage image = fullScreen->grab().toImage();
    keep(image, "kit_full_screen_locked");
    // The icon's position is mapped to the full-screen page, because that is the widget that was
    // grabbed.
    const QRect icon(lock->lockIcon()->mapTo(fullScreen, QPoint(0, 0)), lock->lockIcon()->size());
    // QRect::right() is the last column inside, left + width - 1. An icon that ends 16 pixels
    // before the edge of a 960 wide page therefore has 943 here.
    EXPECT_EQ(icon.right(), 960 - 16 - 1);
    EXPECT_GE(brightestIn(image, icon), 200);
    EXPECT_TRUE(panel->isHidden) << "the bars are away while locked";
}

TEST_F(KitChromeMpvOverlayOnVideo, AtTheEndBothSlotsShowTheReplayView) {
    openPlaying();
    // The clip is left to play out; the replay view belongs to the completed state.
    runUntil([&] { return player->store().state().playerState == PlayerState::completed; });
    auto* slot = dynamic_cast<VELLExtendSlot*>(page->view("widgetTopExtend"));
    ASSERT_NE(slot->stateView(), nullptr);
    const QImage image = page->grab().toImage();
    keep(image, "kit_completed");
    // A point away from the icon: black here means that the last frame of the clip is covered.
    EXPECT_EQ(image.pixelColor(100, 100), QColor(Qt::black));
    // The box is centred across the page, 464 + 16 = 480, and spans rows 230 to 261, a little
    // above the middle row at 270.
    EXPECT_GE(brightestIn(image, QRect(464, 230, 32, 32)), 200) << "the play icon in the middle";
}
