/*
 * Checks the danmaku widgets against a player controller, with a simulated engine and a
 * hand-driven clock standing in for playback and time. The fixture builds the player, hangs views
 * on one host widget and feeds them in two ways: through player events, and through danmaku events
 * sent straight to the barrage controller. Results are read back from the barrage state, the wall
 * controller, and the layer's geometry and opacity. A test calls makePlayer before it adds views
 * or sends events, since the helpers work on that player.
 */
#include <gtest/gtest.h>

#include "plugins/sim_engine/sim_engine.h"
#include "tests/support/test_env.h"
#include "tests/support/wait_for.h"
#include "tests/vell_video_plugin/support/kit_test_support.h"
#include "toolkit/async/event_loop.h"
#include "toolkit/prefs/preferences.h"
#include "vell_video_plugin/component/barrage/barrage_layer.h"
#include "vell_video_plugin/component/barrage/barrage_page.h"
#include "vell_video_plugin/component/barrage/barrage_wall.h"
#include "vell_video_plugin/component/barrage/barrage_widgets.h"
#include "vell_video_plugin/component/barrage/dan_mu_show_config_widget.h"
#include "vell_video_plugin/component/barrage/vell_barrage_widget.h"
#include "vell_video_plugin/component/foundation/zenta_player_widget_config.h"
#include "vell_video_plugin/core/video_init.h"
#include "vell_video_plugin/core/video_player_controller.h"
#include "vell_video_plugin/core/zenta_player_controller.h"

using namespace vell;
using toolkit::Json;

namespace {

// Danmaku views over a kit player on the simulated engine, in a 960×540 player area.
class BarrageViewsTest : public ::testing::Test {
protected:
    // The host has a fixed size and is shown because the tests compare pixel geometry and
    // visibility, and Qt reports a child of a hidden window as not visible.
    BarrageViewsTest() {
        engine.setMedia({.durationMs = 60000, .width = 1280, .height = 720});
        host.resize(960, 540);
        host.show();
    }
    // The views go first, while the player they were built on still exists. The player is then
    // ended and the posted work run, so nothing is left in the queue for the next test. A test
    // that has already reset the player skips that part.
    ~BarrageViewsTest() override {
        qDeleteAll(host.findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
        if (player) {
            auto end = probe::observe(player->destroy());
            toolkit::drainPosted();
        }
    }

    // A player whose danmaku switch is `on`, with the danmaku preferences `prefs` loaded.
    void makePlayer(bool on = true, const Json& prefs = Json::object()) {
        // The preferences and the switch are written before the player is constructed, so it
        // starts with them; the final drain runs the work its construction posted.
        auto store = testenv::waitFor(toolkit::Preferences::getInstance());
        for (const auto& [k, v] : prefs.items()) testenv::waitFor(store->set(k, v));
        VideoInit::instance().barrageSwitch = on;
        player = std::make_unique<ZentaPlayerController>(testkit::sourceFor("https://h/a.mp4"));
        toolkit::drainPosted();
    }
    void startPlaying() {
        auto started = probe::observe(player->startPlay());
        toolkit::drainPosted();
        // The state is read after both posted work and 100 ms of clock time; the second drain
        // delivers what the clock step posted.
        testenv::clock().advance(100);
        toolkit::drainPosted();
        ASSERT_TRUE(player->isPlaying());
    }
    // A danmaku view as the kit's layouts make it.
    VELLBarrageWidget* addView() {
        ZentaPlayerWidgetConfig node{"widgetBarrage", nullptr, {}};
        ZentaPlayerWidgetConfig::initWidget(node, &host, player.get());
        auto* view = dynamic_cast<VELLBarrageWidget*>(node.baseWidget);
        resolveWidgetTree(view, player.get());
        view->setGeometry(host.rect());
        view->show();
        return view;
    }
    // Drains the queue after sending, so a test can check the effect on its next line.
    void playerEvent(const std::string& id, const Json& data = Json::object()) {
        player->controller()->sendEvent({id, EventData::fromJson(data)});
        toolkit::drainPosted();
    }
    // Both accessors look the controller up through the current player, so they need a living one
    // and their references must not be kept past it.
    BarrageController& barrage() { return *player->barrageController(); }
    BarrageWallController& wall() { return *barrage().barrageWallController(); }
    // Sends the barrages together with the playback position in ms; the position decides which of
    // them are due.
    void sendData(std::vector<BarrageItem> items, std::int64_t timeLine) {
        BarrageState state;
        state.barrages = std::move(items);
        state.timeLine = timeLine;
        barrage().sendEvent({state, "onDataUpdate", 0});
    }
    void sendShowConfig(const BarrageShowConfig& config, double speed = 1.0) {
        BarrageState state;
        state.showConfig = config;
        state.speed = speed;
        barrage().sendEvent({state, "updateShowConfig", 0});
    }

    // The pause, seek, panel and speed events change the danmaku only while it is
    // enabled; the progress always reaches the controller.
    void expectPlayerEventsDrive(bool enabled) {
        auto* view = addView();
        ASSERT_EQ(barrage().isBarrageEnable(), enabled);
        playerEvent("onPause");
        // Each check compares a truth value with `enabled`: when danmaku is on the state must
        // match, when it is off the state must differ. One sequence thereby serves both tests.
        EXPECT_EQ(barrage().barrageState().barrageStatus == BarrageStatus::pause, enabled);
        EXPECT_EQ(wall().status() == InnerBarrageStatus::pause, enabled);
        playerEvent("onSeek", {{"position", 9000}});
        EXPECT_EQ(barrage().barrageState().seekPos == 9000, enabled);
        playerEvent("onPanelShow");
        EXPECT_EQ(view->layer()->alpha() == 0.5, enabled);
        playerEvent("onSpeedChange", {{"speed", 2.0}});
        EXPECT_EQ(wall().value().factor == 2.0, enabled);
        playerEvent("onProgressUpdate", {{"position", 7000}, {"duration", 60000}});
        EXPECT_EQ(barrage().barrageState().timeLine, 7000);
    }

    // Members are destroyed in reverse order, so the engine, declared first, outlives the player
    // that runs on it.
    plugins::SimEngine engine;
    std::unique_ptr<ZentaPlayerController> player;
    QWidget host;
};

// Builds n barrages one millisecond apart with different texts, so none is a duplicate of another.
// items(3) gives the times 500, 501 and 502.
std::vector<BarrageItem> items(int n, std::int64_t at = 500) {
    std::vector<BarrageItem> out;
    for (int i = 0; i < n; ++i)
        out.push_back({at + i, "弹幕 " + std::to_string(i), BarrageLevel::low, false});
    return out;
}

}  // namespace

TEST_F(BarrageViewsTest, TheKitMakesTheDanmakuViewsForTheirIds) {
    makePlayer();
    std::unique_ptr<ZentaBaseWidget> made(
        ZentaPlayerWidgetConfig::createWidget({"widgetBarrage", nullptr, {}}));
    EXPECT_NE(dynamic_cast<VELLBarrageWidget*>(made.get()), nullptr);
    std::unique_ptr<ZentaBaseWidget> setting(
        ZentaPlayerWidgetConfig::createWidget({"widgetBarrageSetting", nullptr, {}}));
    EXPECT_NE(dynamic_cast<VELLBarrageSettingWidget*>(setting.get()), nullptr);
    auto* view = addView();
    EXPECT_EQ(view->barrageController(), player->barrageController());
    EXPECT_EQ(view->layer()->wall()->controller(), barrage().barrageWallController());
    EXPECT_TRUE(view->testAttribute(Qt::WA_TransparentForMouseEvents));
    // Two views on the same player have different identities, which is how the controller tells
    // attached views apart.
    EXPECT_NE(addView()->identity(), view->identity());
}

TEST_F(BarrageViewsTest, TheShareOfThePlayerGivesTheLayerAndItsTracks) {
    // A track is 25 px high and the safe bottom is taken off first. The full area gives (540 - 84)
    // / 25 = 18 whole tracks; a ratio of 0.4 gives 540 * 0.4 = 216 px without a safe bottom, so
    // 216 / 25 = 8.
    const struct {
        double areaRatio;
        double layerHeight;
        int safeBottom;
        int tracks;
    } cases[] = {{1.0, 540.0, 84, 18}, {0.4, 216.0, 0, 8}};
    makePlayer();
    // Moves on by 10000 for the second case, so its time line goes from 0 to 10000 and is not
    // taken for a seek back.
    std::int64_t at = 500;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.areaRatio);
        auto* view = addView();
        sendShowConfig({0.85, 16.0, c.areaRatio, 1.0});
        const auto* layer = view->layer();
        EXPECT_EQ(layer->layerHeight(), c.layerHeight);
        EXPECT_EQ(layer->safeBottom(), c.safeBottom);
        EXPECT_EQ(layer->wall()->geometry(), QRect(0, 0, 960, static_cast<int>(c.layerHeight)));
        EXPECT_EQ(DanMuShowConfigWidget::of(layer->wall())->showConfig().areaRatio, c.areaRatio);
        sendData(items(1, at), at - 500);
        at += 10000;
        EXPECT_EQ(layer->wall()->tracks().totalChannels(), c.tracks);
        delete view;
    }
}

TEST_F(BarrageViewsTest, TheLayerDrawsAtTheSmallerOfTheRequestedAndTheConfiguredAlpha) {
    makePlayer();
    auto* view = addView();
    const auto opacity = [&] { return view->layer()->wall()->opacity(); };
    EXPECT_DOUBLE_EQ(opacity(), 0.85);
    // The panel requests 0.5, which is below the configured 0.85 and so wins. Once it hides, the
    // configured value is the smaller one again.
    playerEvent("onPanelShow");
    EXPECT_EQ(barrage().barrageState().alpha, 0.5);
    EXPECT_DOUBLE_EQ(opacity(), 0.5);
    playerEvent("onPanelHide");
    EXPECT_DOUBLE_EQ(opacity(), 0.85);
    // A stored config without an alpha takes the default one.
    sendShowConfig({std::nullopt, 20.0, 0.4, 1.0});
    EXPECT_DOUBLE_EQ(opacity(), 0.85);
}

TEST_F(BarrageViewsTest, AfterTheEndTheNextProgressIsSkipped) {
    makePlayer();
    addView();
    playerEvent("onComplete");
    EXPECT_EQ(barrage().barrageState().barrageStatus, BarrageStatus::reset);
    // This first progress after the end is swallowed and leaves the time line unset; the skip is
    // then used up and the next progress goes through.
    playerEvent("onProgressUpdate", {{"position", 5000}, {"duration", 60000}});
    EXPECT_FALSE(barrage().barrageState().timeLine.has_value());
    playerEvent("onProgressUpdate", {{"position", 6000}, {"duration", 60500}});
    EXPECT_EQ(barrage().barrageState().timeLine, 6000);
    // The player reports milliseconds while the state holds whole seconds: 60500 becomes 60.
    EXPECT_EQ(barrage().barrageState().duration, 60);
}

TEST_F(BarrageViewsTest, PlayerEventsDriveTheControllerWhileDanmakuIsEnabled) {
    makePlayer(true, Json{{"key_barrage_switch", true}});
    expectPlayerEventsDrive(true);
}

TEST_F(BarrageViewsTest, WithDanmakuDisabledOnlyTheProgressReachesTheController) {
    makePlayer(true, Json{{"key_barrage_switch", false}});
    expectPlayerEventsDrive(false);
}

TEST_F(BarrageViewsTest, OfTwoViewsTheNewerTakesTheDataAndHandsBackWhenItGoes) {
    makePlayer();
    startPlaying();
    auto* older = addView();
    auto* newer = addView();
    EXPECT_FALSE(older->isActive());
    EXPECT_TRUE(newer->isActive());
    sendData(items(3), 0);
    EXPECT_EQ(wall().value().size, 3);  // appended once, by the newer view alone
    EXPECT_EQ(wall().bulletCount(), 3u);
    delete newer;
    EXPECT_TRUE(older->isActive());
    // Handed back while playing: the wall starts again, empty.
    EXPECT_EQ(wall().bulletCount(), 0u);
    EXPECT_EQ(wall().status(), InnerBarrageStatus::play);
    EXPECT_EQ(barrage().barrageState().barrageStatus, BarrageStatus::play);
    sendData(items(2, 20000), 19500);
    // The size is a running count that the restart does not clear: 3 from before plus 2 now.
    EXPECT_EQ(wall().value().size, 5);
    EXPECT_EQ(barrage().attachedIds(), std::vector<std::int64_t>{older->identity()});
}

TEST_F(BarrageViewsTest, WithThePlayersSwitchOffTheLayerStaysEmpty) {
    makePlayer(false);
    auto* view = addView();
    sendData(items(3), 0);
    EXPECT_FALSE(view->layer()->isShown());
    // isVisibleTo asks about the wall relative to the view, so the answer does not depend on
    // whether the window is shown.
    EXPECT_FALSE(view->layer()->wall()->isVisibleTo(view));
}

TEST_F(BarrageViewsTest, AScreenChangePausesAndPlaysAgainLaterWhilePlaying) {
    const struct {
        const char* event;
        std::int64_t resumeMs;
    } cases[] = {{"onEnterFullScreen", 800}, {"onExitFullScreen", 500}};
    makePlayer();
    startPlaying();
    // The first case leaves the danmaku paused and the player running, so the second one adds its
    // view to danmaku that is already paused.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event);
        auto* view = addView();
        playerEvent(c.event);
        EXPECT_EQ(wall().status(), InnerBarrageStatus::pause);
        // Stops one millisecond short of the resume, at 799 ms for entering, to pin the exact
        // delay; the next single millisecond must start it.
        testenv::clock().advance(c.resumeMs - 1);
        EXPECT_EQ(barrage().barrageState().barrageStatus, BarrageStatus::pause);
        testenv::clock().advance(1);
        EXPECT_EQ(barrage().barrageState().barrageStatus, BarrageStatus::play);
        EXPECT_EQ(wall().status(), InnerBarrageStatus::play);
        // Gone before the resume: nothing plays.
        playerEvent(c.event);
        delete view;
        testenv::clock().advance(c.resumeMs);
        EXPECT_EQ(barrage().barrageState().barrageStatus, BarrageStatus::pause);
    }
}

TEST_F(BarrageViewsTest, EnablingFollowsThePlayersSwitch) {
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on);
        makePlayer(on);
        auto* view = addView();
        // Paused beforehand, so that a change to play can come from nothing but the enabling
        // event.
        wall().pause();
        BarrageState state;
        state.timeLine = 4000;
        barrage().sendEvent({state, "enableBarrage", 0});
        EXPECT_EQ(wall().isEnabled(), on);
        EXPECT_EQ(wall().status(), on ? InnerBarrageStatus::play : InnerBarrageStatus::pause);
        // When enabling takes effect, the event's time line becomes the bound behind which bullets
        // count as shown; otherwise the bound stays at 0.
        EXPECT_EQ(wall().value().showedTimeBefore, on ? 4000 : 0);
        delete view;
        // Each pass needs its own player, so this one is ended here, after its view. Resetting the
        // pointer makes the fixture's destructor pass over it on the last round.
        auto end = probe::observe(player->destroy());
        toolkit::drainPosted();
        player.reset();
    }
}

TEST_F(BarrageViewsTest, ThePageFollowsItsControllerAndHoldsEventsWhileOutOfView) {
    makePlayer();
    auto* page = new BarragePage(player->barrageController(), &host);
    page->setGeometry(host.rect());
    page->show();
    sendData(items(2), 0);
    EXPECT_EQ(wall().value().size, 2);  // no turn-taking: the page always takes the data
    barrage().changeAlpha(0.6);
    EXPECT_EQ(page->layer()->alpha(), 0.6);
    page->hide();  // out of view: events wait
    barrage().changeAlpha(0.3);
    EXPECT_EQ(page->layer()->alpha(), 0.6);
    page->deactivate();  // already holding: handed over half a second later
    testenv::clock().advance(499);
    EXPECT_EQ(page->layer()->alpha(), 0.6);
    testenv::clock().advance(1);
    EXPECT_EQ(page->layer()->alpha(), 0.3);
    // This controller lives on the stack, so the shared pointer gets a deleter that does nothing;
    // the default one would delete an object it does not own.
    BarrageController other({25, true});
    page->setController(std::shared_ptr<BarrageController>(&other, [](BarrageController*) {}));
    barrage().changeAlpha(0.2);
    EXPECT_EQ(page->layer()->alpha(), 0.3);
    // The page is still hidden, yet the change arrives without any clock step: events are no
    // longer held back.
    other.changeAlpha(0.1);
    EXPECT_EQ(page->layer()->alpha(), 0.1);
    // Deleted here and not left to the fixture, whose destructor runs after `other` has gone out
    // of scope.
    delete page;
}

TEST_F(BarrageViewsTest, TheExtendEntriesBuildThePageAndAHiddenSettingsWrapper) {
    makePlayer();
    const auto& config = player->extendConfig();
    ASSERT_EQ(config.belowExtendConfigs.size(), 1u);
    ASSERT_EQ(config.upExtendConfigs.size(), 1u);
    // The widgets have both a Qt parent and a unique_ptr. That works because a deleted child
    // leaves its parent's list, and these locals go before the fixture clears the host.
    std::unique_ptr<QWidget> inner(buildExtendWidget(config.belowExtendConfigs[0], &host));
    std::unique_ptr<QWidget> panel(buildExtendWidget(config.upExtendConfigs[0], &host));
    auto* innerView = dynamic_cast<InnerBarrageWidget*>(inner.get());
    auto* panelView = dynamic_cast<BarrageSettingPanel*>(panel.get());
    ASSERT_NE(innerView, nullptr);
    ASSERT_NE(panelView, nullptr);
    EXPECT_EQ(innerView->page()->layer()->barrageController(), player->barrageController());
    panel->show();
    // Showing the panel is not enough: the wrapper inside it stays hidden until setPanelVisible
    // asks for it.
    EXPECT_FALSE(panelView->wrapper()->isPanelVisible());
    EXPECT_FALSE(panelView->wrapper()->isVisible());
    panelView->wrapper()->setPanelVisible(true);
    EXPECT_TRUE(panelView->wrapper()->isVisible());
    // An entry with an unknown name yields null, so a caller has to check the result.
    EXPECT_EQ(buildExtendWidget({"Unknown", player->barrageController()}), nullptr);
}
