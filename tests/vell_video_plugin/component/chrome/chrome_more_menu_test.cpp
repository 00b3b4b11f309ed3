/*
 * These tests build a small view tree holding the more menu, open it by posting `showMore` to the
 * player and choose entries by their label. They check the menu's own state, that of its sibling
 * view and the pages it pushes. The menu's tree shares its player with the plug-in page opened in
 * `SetUp`. The page route is replaced for the life of the fixture, so pushed pages land in
 * `pushedPages` instead of being shown.
 */
#include "tests/vell_video_plugin/component/chrome/chrome_page_fixture.h"
#include "vell_video_plugin/component/foundation/page_route.h"
#include "vell_video_plugin/component/more/vell_more_widget.h"
#include "vell_video_plugin/component/player/widget_config_provider.h"

using namespace vell;

namespace {

// The more menu in a tree of its own (it stands in neither of the kit's): under a
// tool panel beside a bar, or under the centre view.
class MoreMenuTest : public chrome::ChromePageTest {
protected:
    MoreMenuTest() {
        // The fixture takes ownership of each pushed widget.
        setPageRoute([this](QWidget* pushed) { pushedPages.emplace_back(pushed); });
    }
    ~MoreMenuTest() override {
        // Pushed pages use the player, which the base destructor destroys later, so they must go
        // first. The route captures `this` and must not outlive the fixture.
        pushedPages.clear();
        setPageRoute({});
    }
    void SetUp() override {
        openPage();  // the player plays
        playerEvent("onPanelShow");
    }
    VELLMoreWidget* showTree(std::vector<ZentaPlayerWidgetConfig> layout) {
        // The video widget gets a pointer to `tree`, so the layout is stored in the member first.
        // Call this once per test: a second call would change the layout under the earlier widget.
        tree = std::move(layout);
        host = std::make_unique<WidgetConfigProvider>(config, player.get());
        auto* video = new ZentaVideoWidget(&tree, player.get(), host.get());
        host->resize(960, 540);
        host->show();
        return dynamic_cast<VELLMoreWidget*>(findKitView(video->views(), "widgetMore"));
    }
    void choose(VELLMoreWidget* menu, const char* label) {
        // An unknown label fails here, but the assertion leaves only this helper and the test goes
        // on.
        auto* button = menu->entry(QString::fromUtf8(label));
        ASSERT_NE(button, nullptr) << label;
        button->click();
        toolkit::drainPosted();
    }

    // Declared before `host` so that it is destroyed after it, since the widgets in `host` refer
    // to this layout.
    std::vector<ZentaPlayerWidgetConfig> tree;
    std::unique_ptr<WidgetConfigProvider> host;
    std::vector<std::unique_ptr<QWidget>> pushedPages;
};

// Makes the menu and a bar siblings under the tool panel, the arrangement in which the menu
// replaces the bars.
std::vector<ZentaPlayerWidgetConfig> underAToolPanel() {
    return {{"widgetToolPanelWidget",
             nullptr,
             {{"widgetMiniBottomBar", nullptr, {}}, {"widgetMore", nullptr, {}}}}};
}

}  // namespace

TEST_F(MoreMenuTest, ShowMoreTwiceLeavesItShownAndOneHideHidesItAndTheBarsComeBack) {
    auto* menu = showTree(underAToolPanel());
    ASSERT_NE(menu, nullptr);
    auto* bar = menu->superWidget->getSubWidgetWithID("widgetMiniBottomBar");
    EXPECT_TRUE(menu->isHidden);
    EXPECT_TRUE(menu->testAttribute(Qt::WA_TransparentForMouseEvents));
    // Showing is a state and not a count: after two events one hide is enough.
    player->eventManger().postEvent("showMore");
    player->eventManger().postEvent("showMore");
    EXPECT_FALSE(menu->isHidden);
    EXPECT_TRUE(bar->isHidden) << "the menu takes the bars' place";
    // `isHidden` changes at once, while the opacity needs the fade to finish.
    testenv::clock().advance(400);
    EXPECT_EQ(menu->opacity(), 1.0);
    // The right half of the 960×540 host, at full height.
    EXPECT_EQ(menu->panel()->geometry(), QRect(480, 0, 480, 540));

    choose(menu, "隐藏");
    EXPECT_TRUE(menu->isHidden);
    EXPECT_FALSE(bar->isHidden);
    testenv::clock().advance(400);
    EXPECT_EQ(menu->opacity(), 0.0);
}

TEST_F(MoreMenuTest, TheEntriesWithoutAnActionChangeNothing) {
    auto* menu = showTree(underAToolPanel());
    player->eventManger().postEvent("showMore");
    for (const char* label : {"分享", "gif录制", "截图分享"}) {
        choose(menu, label);
        EXPECT_FALSE(menu->isHidden) << label;
    }
    EXPECT_TRUE(pushedPages.empty());
}

// The bars give way only when the menu's parent is the tool panel. Under the centre view the
// sibling stays shown throughout.
TEST_F(MoreMenuTest, UnderAnotherViewShowingAndHidingTheMenuChangesNoOtherView) {
    auto* menu =
        showTree({{"widgetCenter", nullptr, {{"widgetTopBar", nullptr, {}}, {"widgetMore", nullptr, {}}}}});
    auto* sibling = menu->superWidget->getSubWidgetWithID("widgetTopBar");
    player->eventManger().postEvent("showMore");
    EXPECT_FALSE(menu->isHidden);
    EXPECT_FALSE(sibling->isHidden);
    choose(menu, "隐藏");
    EXPECT_FALSE(sibling->isHidden);
}

TEST_F(MoreMenuTest, ContinuingOpensAPluginPagePlayingOnTheSameController) {
    auto* menu = showTree(underAToolPanel());
    player->eventManger().postEvent("showMore");
    choose(menu, "续播视频");
    EXPECT_TRUE(menu->isHidden);
    ASSERT_EQ(pushedPages.size(), 1u);
    auto* pushed = dynamic_cast<PluginPage*>(pushedPages.front().get());
    ASSERT_NE(pushed, nullptr);
    EXPECT_EQ(pushed->controller(), player.get());
    testenv::clock().advance(100);
    EXPECT_TRUE(player->isPlaying());
    // The pushed page reuses the running engine player; a second one would make this 2.
    EXPECT_EQ(engine.livePlayers(), 1u);
}
