/*
 * Tests the framework below the player view: layout trees turned into linked widgets, the registry
 * that picks a widget class by id, the subscription of views to player events, and the handler
 * that answers retry and full screen. initWidget builds the widget of a layout node together with
 * its children and stores it in baseWidget; subWidgets and superWidget link the tree for later
 * walks. Posted work and the clock are driven by hand, so delayed results are checked after
 * drainPosted and advance.
 */
#include <gtest/gtest.h>

#include "plugins/sim_engine/sim_engine.h"
#include "tests/support/test_env.h"
#include "tests/support/wait_for.h"
#include "tests/vell_video_plugin/support/kit_test_support.h"
#include "toolkit/async/completer.h"
#include "vell_video_plugin/component/foundation/event_handler.h"
#include "vell_video_plugin/component/foundation/zenta_player_widget_config.h"
#include "vell_video_plugin/component/full_screen/vell_full_screen.h"
#include "vell_video_plugin/component/overlays/vell_mini_tool_panel_widget.h"
#include "vell_video_plugin/core/zenta_player_controller.h"

using namespace vell;

namespace {

// A kit view that listens to the player's events, as the render view does.
class ListeningWidget : public ZentaBaseWidget {
public:
    // Returning true is what makes didChangeDependencies add the view as an observer of the
    // player.
    bool needVideoEvent() const override { return true; }
    std::vector<std::string> events;
    int registered = 0;

protected:
    void videoEventListener(const VideoStateEvent& e) override { events.push_back(e.eventId); }
    void onRegisterEvent() override { ++registered; }
};

// Records, per view of a subtree, when it was asked to refresh.
void recordRefreshes(ZentaBaseWidget* view, std::vector<std::string>& order,
                     std::vector<VideoEventCallback>& keep) {
    // The callback holds a reference to order and a bare view pointer, so both must still exist
    // whenever it is called.
    keep.push_back(
        makeVideoEventCallback([&order, view](const std::any&) { order.push_back(view->widgetId); }));
    // Parents register before their children, so a children-first record can only come from the
    // order in which the views are refreshed.
    view->eventHandler.registerEvent("refresh", keep.back());
    for (auto* child : view->subWidgets) recordRefreshes(child, order, keep);
}

class ZentaWidgetFrameworkTest : public ::testing::Test {
protected:
    ~ZentaWidgetFrameworkTest() override {
        // The widget registry and the route outlive a test, so both are put back here, even for
        // tests that did not set them.
        unregisterZentaWidget("widgetNet");
        setFullScreenRoute({});
        auto end = probe::observe(player.destroy());
        toolkit::drainPosted();
    }
    plugins::SimEngine engine;
    ZentaPlayerController player{testkit::sourceFor("https://h/a.mp4")};
    // Declared last, so it goes first and takes the widgets under it along while player and engine
    // still exist.
    QWidget host;
};

}  // namespace

TEST_F(ZentaWidgetFrameworkTest, HidingASubtreeHidesEveryLevelChildrenFirst) {
    ZentaPlayerWidgetConfig root{
        "root", nullptr, {{"a", nullptr, {{"a1", nullptr, {}}}}, {"b", nullptr, {}}}};
    ZentaPlayerWidgetConfig::initWidget(root, &host, &player);
    auto* view = root.baseWidget;
    EXPECT_EQ(view->controller, &player);
    EXPECT_EQ(view->subWidgets.size(), 2u);
    EXPECT_EQ(view->subWidgets[0]->superWidget, view);
    // initWidget gave the player to the root alone; the full-screen page resolves the deeper
    // levels too, as a later test shows.
    EXPECT_EQ(view->subWidgets[0]->controller, nullptr);
    EXPECT_EQ(view->getSubWidgetWithID("b"), view->subWidgets[1]);
    EXPECT_EQ(view->getSubWidgetWithID("a1"), nullptr);  // direct children only

    std::vector<std::string> order;
    std::vector<VideoEventCallback> keep;
    recordRefreshes(view, order, keep);
    view->setInternalVisible(false);
    // Depth first: a is done with its own child a1 before b starts, and root closes after both.
    EXPECT_EQ(order, (std::vector<std::string>{"a1", "a", "b", "root"}));
    EXPECT_TRUE(view->isHidden && view->subWidgets[0]->isHidden &&
                view->subWidgets[0]->subWidgets[0]->isHidden);
    EXPECT_GT(view->subWidgets[0]->subWidgets[0]->buildCount(), 0);
}

TEST_F(ZentaWidgetFrameworkTest, RegisteredIdsGetTheirViewAndOthersAPlainOne) {
    registerZentaWidget("widgetNet", [] { return new ListeningWidget(); });
    auto layout = getFullScreenConfig();
    for (auto& n : layout) ZentaPlayerWidgetConfig::initWidget(n, &host, &player);
    EXPECT_NE(dynamic_cast<ListeningWidget*>(layout.back().baseWidget), nullptr);
    EXPECT_EQ(layout.back().baseWidget->widgetId, "widgetNet");
    auto* gesture = layout[3].baseWidget;
    ASSERT_EQ(gesture->widgetId, "widgetGesture");
    auto* panel = gesture->subWidgets.at(0)->subWidgets.at(0);
    EXPECT_EQ(panel->widgetId, "widgetToolPanelWidget");
    EXPECT_NE(panel->getSubWidgetWithID("widgetUnLock"), nullptr);
    // typeid asks for the exact class, where a dynamic_cast would accept a subclass too.
    EXPECT_EQ(typeid(*panel), typeid(VELLMiniToolPanelWidget));
    const std::unique_ptr<ZentaBaseWidget> plain(
        ZentaPlayerWidgetConfig::createWidget({"custom", nullptr, {}}));
    EXPECT_EQ(typeid(*plain), typeid(ZentaBaseWidget));
    EXPECT_EQ(getNormalConfig().size(), 9u);
    EXPECT_EQ(kitWidgetIds().size(), 25u);
}

TEST_F(ZentaWidgetFrameworkTest, AListeningViewIsAnObserverOnceUntilItGoes) {
    auto* view = new ListeningWidget();
    view->widgetId = "widgetBarrage";
    view->didChangeDependencies(&player);
    view->didChangeDependencies(&player);
    // The hook runs on both calls, yet the single "onAttach" below shows that the view was added
    // as an observer once.
    EXPECT_EQ(view->registered, 2);
    EXPECT_EQ(view->subController(), player.barrageController());
    player.attachController(7);
    EXPECT_EQ(view->events, std::vector<std::string>{"onAttach"});
    // The view must take itself off the player when deleted; otherwise attachController(8) would
    // call into freed memory.
    delete view;
    player.attachController(8);  // nobody left to call
    toolkit::drainPosted();
}

TEST_F(ZentaWidgetFrameworkTest, RetryAfterAnErrorPreparesAndPlaysAgain) {
    std::vector<PlayerState> states;
    const auto observer = player.addVideoObserver([&](const VideoStateEvent&) {
        // Records the store's state at the time of each event, not the event's name. The state is
        // optional and skipped while unset.
        if (player.store().state().playerState) states.push_back(*player.store().state().playerState);
    });
    EventHandler handler(&player);
    player.controller()->sendEvent({"onError", std::nullopt});
    toolkit::drainPosted();
    EXPECT_EQ(player.store().state().playerState, PlayerState::error);
    EXPECT_TRUE(handler.handleNotification({"retryClick"}));
    // Set before handleNotification returns; playing itself needs the posted steps and the 100 ms
    // below.
    EXPECT_EQ(player.store().state().playerState, PlayerState::asyncPreparing);
    toolkit::drainPosted();
    testenv::clock().advance(100);
    EXPECT_TRUE(player.isPlaying());
    // "onInit" and "onStart" are not ordered: both came.
    EXPECT_NE(std::find(states.begin(), states.end(), PlayerState::started), states.end());
    EXPECT_NE(std::find(states.begin(), states.end(), PlayerState::initialized), states.end());
    // The lambda refers to the local states, and the fixture destroys the player after that vector
    // is gone, so the observer has to go first.
    player.removeVideoObserver(observer);
}

TEST_F(ZentaWidgetFrameworkTest, FullScreenRouteHidesTheBarsAndPopsTheSceneAfterItCloses) {
    auto started = probe::observe(player.startPlay());
    toolkit::drainPosted();
    testenv::clock().advance(100);
    toolkit::Completer<void> closePage;
    QWidget* shown = nullptr;
    setFullScreenRoute([&](QWidget* page) -> toolkit::Task<void> {
        shown = page;
        return closePage.future();
    });
    // No player view exists in this test; the handler alone reacts to the posted event by calling
    // the route.
    EventHandler handler(&player);
    player.controller()->enterFullScreen();
    player.eventManger().postEvent("enterFullScreen");
    toolkit::drainPosted();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->objectName(), "videoFullScreen");
    const auto* content = shown->findChild<VELLFullScreen*>();
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->controller(), &player);
    EXPECT_TRUE(player.sceneHandler().canUse());
    EXPECT_EQ(engine.callsOf("setSystemBar").back().arguments["show"], false);
    delete shown;
    // The route's task ends here. Draining the queue is enough to show the system bar again, while
    // the scene is checked only 800 ms later.
    closePage.complete();
    toolkit::drainPosted();
    EXPECT_EQ(engine.callsOf("setSystemBar").back().arguments["show"], true);
    EXPECT_TRUE(engine.callsOf("setOrientationLandscape").empty());  // a desktop turns nothing
    testenv::clock().advance(800);
    EXPECT_FALSE(player.sceneHandler().canUse());
}

TEST_F(ZentaWidgetFrameworkTest, TheFullScreenPageStacksTheFullScreenLayoutResolvedAgainstThePlayer) {
    // Must come before the page is built, because the class is chosen when the widget is created;
    // the static_cast to ListeningWidget below depends on it.
    registerZentaWidget("widgetNet", [] { return new ListeningWidget(); });
    auto page = std::make_unique<VELLFullScreen>(&player);
    page->resize(320, 180);
    page->show();
    std::vector<std::string> roots;
    for (const auto& node : page->nodes()) {
        roots.push_back(node.id);
        EXPECT_EQ(node.baseWidget->parentWidget(), page.get());
        EXPECT_EQ(node.baseWidget->geometry(), page->rect()) << node.id;
    }
    EXPECT_EQ(roots, (std::vector<std::string>{"widgetIdPlayerWidget", "widgetBarrage", "widgetBottomExtend",
                                               "widgetGesture", "widgetPercent", "widgetTopExtend",
                                               "widgetBrightness", "widgetLoadingInit", "widgetError",
                                               "widgetNet"}));
    // Every level of the tree knows its player, not only the roots.
    const auto* panel = page->nodes()[3]
                            .baseWidget->getSubWidgetWithID("widgetControlLock")
                            ->getSubWidgetWithID("widgetToolPanelWidget");
    // getSubWidgetWithID looks at direct children only, so the panel is reached one level at a
    // time.
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->subWidgets.size(), 6u);
    EXPECT_EQ(panel->getSubWidgetWithID("widgetUnLock")->controller, &player);

    auto* net = static_cast<ListeningWidget*>(page->nodes().back().baseWidget);
    EXPECT_EQ(net->registered, 1);
    player.controller()->sendEvent({"onPanelClick", std::nullopt});
    toolkit::drainPosted();
    // Stops the test here, since back() on an empty vector is undefined.
    ASSERT_FALSE(net->events.empty());
    EXPECT_EQ(net->events.back(), "onPanelClick");
    page.reset();
    player.controller()->sendEvent({"onPanelClick", std::nullopt});  // nobody left to call
    toolkit::drainPosted();
}

TEST_F(ZentaWidgetFrameworkTest, TheFullScreenPageTakesTheLayoutItIsGiven) {
    // The id "custom" has no registered class and becomes a plain view, yet it is linked into the
    // tree like the others. The single root shows that a given layout replaces the default
    // full-screen one.
    VELLFullScreen page(&player, {{"widgetCenter", nullptr, {{"custom", nullptr, {}}}}});
    ASSERT_EQ(page.nodes().size(), 1u);
    EXPECT_EQ(page.nodes()[0].baseWidget->getSubWidgetWithID("custom")->superWidget,
              page.nodes()[0].baseWidget);
}
