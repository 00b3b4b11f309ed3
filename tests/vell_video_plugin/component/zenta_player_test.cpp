/*
 * Tests the view of a video player against a simulated engine and a hand-driven clock: what it
 * paints, which of several views of one player renders, how a new config is taken over, and how
 * the full-screen page opens. The tests build their views on the fixture's player, and start()
 * brings playback to its first frame. Much of the work is posted, so a test drains the queue after
 * an action, and moves the clock where time matters, before it checks. Pictures are compared by
 * the colour of single pixels.
 */
#include "vell_video_plugin/component/player/zenta_player.h"

#include <gtest/gtest.h>

#include <QImage>

#include "plugins/sim_engine/sim_engine.h"
#include "tests/support/test_env.h"
#include "tests/support/wait_for.h"
#include "tests/vell_video_plugin/support/kit_test_support.h"
#include "toolkit/async/completer.h"
#include "vell_video_plugin/component/full_screen/vell_full_screen.h"
#include "vell_video_plugin/component/player/video_render_widget.h"
#include "vell_video_plugin/component/player/widget_config_provider.h"
#include "vell_video_plugin/component/player/zenta_video_widget.h"
#include "vell_video_plugin/core/video_player.h"
#include "vell_video_plugin/core/zenta_player_controller.h"

using namespace vell;
using plugins::SimEngine;

namespace {

// Each call makes a new object, even for equal content. The setConfig test relies on this, because
// a view tells configs apart by object.
std::shared_ptr<const ZentaPlayerConfig> playerWidgetConfig(QColor fullBackground = Qt::black) {
    return std::make_shared<const ZentaPlayerConfig>(
        std::vector<ZentaPlayerWidgetConfig>{{"widgetIdPlayerWidget", nullptr, {}}}, fullBackground);
}

VideoRenderWidget* renderViewOf(const ZentaPlayer& view) {
    // A view that shows its replacement has no video widget, so null is an expected answer here.
    if (!view.videoWidget() || view.videoWidget()->views().empty()) return nullptr;
    return dynamic_cast<VideoRenderWidget*>(view.videoWidget()->views().front());
}

class ZentaPlayerTest : public ::testing::Test {
protected:
    ZentaPlayerTest() { engine.setMedia({.durationMs = 10000, .width = 1280, .height = 720}); }
    ~ZentaPlayerTest() override {
        // Runs before the members go, so the player can still reach the engine and finish its
        // posted steps. Views local to a test are already gone by now.
        auto end = probe::observe(player.destroy());
        toolkit::drainPosted();
    }

    // Starts and waits for the engine's "initialized" and first frame.
    void start() {
        auto started = probe::observe(player.startPlay());
        toolkit::drainPosted();
        testenv::clock().advance(100);
        toolkit::drainPosted();
        // A failed ASSERT leaves only start(), not the test that called it.
        ASSERT_TRUE(started->succeeded());
        ASSERT_TRUE(player.controller()->value().isFirstFrame);
    }
    static QImage shot(QWidget& view) { return view.grab().toImage(); }

    // Declared before the player so that it outlives it: members are destroyed in reverse order.
    SimEngine engine;
    ZentaPlayerController player{testkit::sourceFor("https://h/a.mp4")};
};

}  // namespace

TEST_F(ZentaPlayerTest, ABlackBoxBeforeTheFirstFrame) {
    // The red must not show: before the first frame the view is black, while the render view's own
    // background is transparent.
    ZentaPlayer view(&player, playerWidgetConfig(Qt::red));
    view.resize(200, 200);
    auto* render = renderViewOf(view);
    ASSERT_NE(render, nullptr);
    EXPECT_EQ(render->videoView(), nullptr);
    EXPECT_EQ(render->background().alpha(), 0);
    const auto image = shot(view);
    for (const auto& at : {QPoint(1, 1), QPoint(100, 100), QPoint(198, 198)})
        EXPECT_EQ(image.pixelColor(at), QColor(Qt::black)) << at.x() << "," << at.y();
}

// 1280×720 in 1000×1000: the video 1000×563 at (0, 218.5), the rest the background.
TEST_F(ZentaPlayerTest, TheVideoIsContainFittedAndCentredOnTheBackground) {
    struct Case {
        const char* name;
        bool fullScreen;
        QColor expectedBackground;
    };
    for (const auto& c :
         {Case{"window", false, Qt::black}, Case{"full screen", true, QColor(Qt::darkCyan)}}) {
        SCOPED_TRACE(c.name);
        ZentaPlayer view(&player, playerWidgetConfig(Qt::darkCyan));
        view.resize(1000, 1000);
        view.show();
        start();
        if (c.fullScreen) player.controller()->enterFullScreen();
        // Two steps are needed because a resize to the current size sends no resize event.
        view.resize(1000, 1001);  // a full-screen switch comes with a new size
        view.resize(1000, 1000);
        auto* render = renderViewOf(view);
        ASSERT_NE(render, nullptr);
        ASSERT_NE(render->videoView(), nullptr);
        EXPECT_EQ(render->videoRect().width(), 1000);
        EXPECT_EQ(render->videoRect().height(), 563);
        // 1000 * 720 / 1280 = 562.5, rounded to 563, which leaves (1000 - 563) / 2 = 218.5 above.
        // The video thus spans about 218 to 782: the points at 225 and 775 hit it, those at 210
        // and 790 miss it.
        EXPECT_NEAR(render->videoRect().top(), 218.5, 0.5);

        const auto image = shot(view);
        const auto frame = SimEngine::frameColourAt(player.controller()->value().position.count());
        EXPECT_EQ(image.pixelColor(500, 500), frame);
        EXPECT_EQ(image.pixelColor(500, 225), frame);
        EXPECT_EQ(image.pixelColor(500, 775), frame);
        for (const auto& at : {QPoint(500, 5), QPoint(500, 210), QPoint(500, 790), QPoint(500, 995)})
            EXPECT_EQ(image.pixelColor(at), c.expectedBackground) << at.x() << "," << at.y();
        auto end = probe::observe(player.destroy());
        toolkit::drainPosted();
    }
}

TEST_F(ZentaPlayerTest, FollowsAPlayerCreatedAgainUnderANewTexture) {
    ZentaPlayer view(&player, playerWidgetConfig());
    view.resize(320, 180);
    view.show();
    start();
    auto* render = renderViewOf(view);
    ASSERT_NE(render->videoView(), nullptr);
    // Kept only for comparison: after the switch the player has another controller, and this
    // pointer must not be followed.
    const auto* first = player.controller();
    const auto firstTexture = render->videoView()->textureId();

    auto switched = probe::observe(player.switchDataSource(testkit::sourceFor("https://h/b.mp4")));
    toolkit::drainPosted();
    testenv::clock().advance(100);
    toolkit::drainPosted();
    ASSERT_TRUE(switched->succeeded());
    ASSERT_NE(player.controller(), first);
    ASSERT_NE(render->videoView(), nullptr);
    EXPECT_EQ(render->videoView()->controller(), player.controller());
    EXPECT_NE(render->videoView()->textureId(), firstTexture);
    EXPECT_EQ(render->videoView()->textureId(), player.controller()->textureId());

    testenv::clock().advance(1300);  // later frames of the new player
    toolkit::drainPosted();
    const auto image = shot(view);
    // The frame position is looked up by the new controller's texture, so the expected colour
    // belongs to the player that replaced the first.
    EXPECT_EQ(image.pixelColor(160, 90),
              SimEngine::frameColourAt(*engine.player(*player.controller()->textureId())->framePositionMs));
}

TEST_F(ZentaPlayerTest, OnlyTheNewestViewOfAPlayerRendersAndTheOlderComesBackWhenItGoes) {
    auto config = playerWidgetConfig();
    ZentaPlayer older(&player, config);
    older.resize(160, 90);
    // Playback has to run before the second view is built; the next test shows that otherwise the
    // older one does not step aside.
    start();
    auto newer = std::make_unique<ZentaPlayer>(&player, config);
    newer->resize(160, 90);
    EXPECT_TRUE(older.isReset());
    EXPECT_FALSE(newer->isReset());

    newer.reset();
    EXPECT_TRUE(older.isReset()) << "comes back only after the current turn";
    toolkit::drainPosted();
    EXPECT_FALSE(older.isReset());
    EXPECT_NE(older.videoWidget(), nullptr);
    EXPECT_EQ(player.attachedHashes(), std::vector<int>{older.identityHashCode()});
}

TEST_F(ZentaPlayerTest, BeforePlaybackAViewDoesNotStepAside) {
    ZentaPlayer older(&player, playerWidgetConfig());
    ZentaPlayer newer(&player, playerWidgetConfig());
    EXPECT_FALSE(older.isReset());
}

TEST_F(ZentaPlayerTest, AResetViewShowsTheReplacementOnItsNextBuildAndADestroyEndsTheReset) {
    auto config = std::make_shared<ZentaPlayerConfig>(*playerWidgetConfig());
    config->replacementWidget = [](QWidget* parent) {
        auto* cover = new QWidget(parent);
        cover->setObjectName("cover");
        return cover;
    };
    ZentaPlayer older(&player, config);
    start();
    ZentaPlayer newer(&player, config);
    ASSERT_TRUE(older.isReset());
    // Being reset does not by itself swap the content. A copy of the config is another object, so
    // setting it makes the view build again, now with the replacement.
    older.setConfig(std::make_shared<ZentaPlayerConfig>(*config));
    ASSERT_NE(older.replacementView(), nullptr);
    EXPECT_EQ(older.replacementView()->objectName(), "cover");
    EXPECT_EQ(older.videoWidget(), nullptr);

    // The newer view still exists, so it is the destroy that ends the reset and not the newer view
    // going away.
    auto end = probe::observe(player.destroy());
    toolkit::drainPosted();
    EXPECT_FALSE(older.isReset());
}

TEST_F(ZentaPlayerTest, ANewConfigObjectSetsTheStoreUpAgainWithTheSameSourceAndKeepsTheStatistics) {
    auto config = playerWidgetConfig();
    ZentaPlayer view(&player, config);
    start();
    const auto statInfo = player.store().state().statInfo;
    auto* oldVideoWidget = view.videoWidget();
    // A QPointer turns null when its object is deleted, so the test can ask about the old render
    // view without touching freed memory.
    const QPointer<VideoRenderWidget> oldRender = renderViewOf(view);
    int changes = 0;
    auto sub = player.store().onChange([&](const PlayerStoreState&) { ++changes; });

    view.setConfig(config);
    toolkit::drainPosted();
    EXPECT_EQ(changes, 0) << "the same config object";
    // Equal content in another object counts as new: one store change, with source and statistics
    // kept. The video widget itself stays while the views in it are replaced.
    view.setConfig(playerWidgetConfig());
    toolkit::drainPosted();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(player.store().state().videoSource->url, "https://h/a.mp4");
    EXPECT_EQ(player.store().state().statInfo, statInfo);
    EXPECT_EQ(view.videoWidget(), oldVideoWidget);
    EXPECT_TRUE(oldRender.isNull()) << "another layout list builds its views again";
    EXPECT_NE(renderViewOf(view), nullptr);
    EXPECT_EQ(WidgetConfigProvider::of(renderViewOf(view))->config(), view.config());
}

TEST_F(ZentaPlayerTest, TheProviderIsFoundFromBelowOnly) {
    auto config = playerWidgetConfig();
    // Declaration order matters for widgets on the stack: leaf goes first, then middle, then
    // provider, so no parent tries to delete a child that is not on the heap.
    WidgetConfigProvider provider(config, &player);
    QWidget middle(&provider);
    QWidget leaf(&middle);
    EXPECT_EQ(WidgetConfigProvider::of(&leaf), &provider);
    // The search starts at the parent, so a provider does not find itself.
    EXPECT_EQ(WidgetConfigProvider::of(&provider), nullptr);
    EXPECT_EQ(WidgetConfigProvider::of(nullptr), nullptr);
    EXPECT_FALSE(provider.update(config, &player));
    EXPECT_TRUE(provider.update(playerWidgetConfig(), &player));
}

TEST_F(ZentaPlayerTest, AControlsRetryNotificationReachesThePlayerView) {
    ZentaPlayer view(&player, playerWidgetConfig());
    auto* render = renderViewOf(view);
    EXPECT_TRUE(raiseClickNotification(render, {"retryClick"}));
    EXPECT_FALSE(raiseClickNotification(&view, {"retryClick"})) << "no player view above";
    toolkit::drainPosted();
    testenv::clock().advance(100);
    toolkit::drainPosted();
}

TEST_F(ZentaPlayerTest, TheFullScreenPageShowsTheConfigsFullScreenLayoutOnItsBackground) {
    auto config = std::make_shared<ZentaPlayerConfig>(
        std::vector<ZentaPlayerWidgetConfig>{{"widgetIdPlayerWidget", nullptr, {}}}, QColor(Qt::darkCyan),
        std::vector<ZentaPlayerWidgetConfig>{{"widgetIdPlayerWidget", nullptr, {}},
                                             {"widgetNet", nullptr, {}}});
    ZentaPlayer view(&player, config);
    start();
    // Keeps the route's task open, as a page on screen would, until complete() is called.
    toolkit::Completer<void> closePage;
    QWidget* shown = nullptr;
    setFullScreenRoute([&](QWidget* page) -> toolkit::Task<void> {
        shown = page;
        return closePage.future();
    });
    player.controller()->enterFullScreen();
    EXPECT_TRUE(raiseClickNotification(renderViewOf(view), {"enterFullClick"}));
    toolkit::drainPosted();
    ASSERT_NE(shown, nullptr);
    shown->resize(1000, 1000);
    shown->show();

    const auto* content = shown->findChild<VELLFullScreen*>();
    ASSERT_NE(content, nullptr);
    ASSERT_EQ(content->nodes().size(), 2u);
    auto* render = dynamic_cast<VideoRenderWidget*>(content->nodes().front().baseWidget);
    ASSERT_NE(render, nullptr);
    const auto* provider = WidgetConfigProvider::of(render);
    ASSERT_NE(provider, nullptr);
    EXPECT_EQ(provider->config(), config);
    EXPECT_EQ(shown->grab().toImage().pixelColor(500, 5), QColor(Qt::darkCyan));

    delete shown;
    closePage.complete();
    toolkit::drainPosted();
    // The route is global and its lambda refers to locals of this test, so it has to be cleared
    // before they go.
    setFullScreenRoute({});
    testenv::clock().advance(800);
}
