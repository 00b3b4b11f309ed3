/*
 * Drives the tool panel of a page through taps, player events and a hand-moved clock, and checks
 * its visibility and the events it reports. SetUp opens the page and empties the event log, so a
 * test sees only what it caused itself. takeEvents hands over the collected events and empties the
 * list; calls without a check throw away the events of an earlier step. The hide timer counts from
 * the tap or event that showed the panel.
 */
#include "tests/vell_video_plugin/component/chrome/chrome_page_fixture.h"
#include "vell_video_plugin/component/bars/vell_mini_bottom_bar.h"
#include "vell_video_plugin/component/overlays/vell_mini_tool_panel_widget.h"

using namespace vell;
using chrome::tapAt;

namespace {

// Taps land at (200, 200): on the panel, away from every button.
class ToolPanelTest : public chrome::ChromePageTest {
protected:
    void SetUp() override {
        openPage();
        panel = view<VELLMiniToolPanelWidget>("widgetToolPanelWidget");
        ASSERT_NE(panel, nullptr);
        takeEvents();
    }
    void tapPanel() { tapAt(page.get(), QPoint(200, 200)); }

    VELLMiniToolPanelWidget* panel = nullptr;
};

}  // namespace

TEST_F(ToolPanelTest, HiddenAtStartATapShowsItAndFiveSecondsLaterItHides) {
    EXPECT_TRUE(panel->panelHidden());
    EXPECT_EQ(panel->opacity(), 0.0);
    auto* bar = view<VELLMiniBottomBar>("widgetMiniBottomBar");
    EXPECT_TRUE(bar->testAttribute(Qt::WA_TransparentForMouseEvents)) << "hidden bars take no input";

    tapPanel();
    EXPECT_FALSE(panel->panelHidden());
    EXPECT_EQ(takeEvents(),
              (std::vector<std::string>{"onPanelShow", "onPanelClick:panelShow", "onPanelShow"}));
    // The panel fades in: half opaque after 200 ms, full at 400 ms. With the 4599 below that makes
    // 4999 ms, and one more reaches the 5000 at which it hides.
    testenv::clock().advance(200);
    EXPECT_NEAR(panel->opacity(), 0.5, 0.05);
    testenv::clock().advance(200);
    EXPECT_EQ(panel->opacity(), 1.0);
    EXPECT_FALSE(bar->testAttribute(Qt::WA_TransparentForMouseEvents));

    testenv::clock().advance(4599);
    EXPECT_FALSE(panel->panelHidden());
    testenv::clock().advance(1);
    EXPECT_TRUE(panel->panelHidden());
    EXPECT_EQ(takeEvents(), std::vector<std::string>{"onPanelHide"});
}

TEST_F(ToolPanelTest, ATapOnTheShownPanelHidesItAndTheRunningTimerReportsOnceMore) {
    tapPanel();
    testenv::clock().advance(1000);
    takeEvents();
    tapPanel();
    EXPECT_TRUE(panel->panelHidden());
    EXPECT_EQ(takeEvents(),
              (std::vector<std::string>{"onPanelHide", "onPanelClick:panelHide", "onPanelHide"}));
    // The second tap came at 1000 ms and did not stop the timer, so at 1000 + 4000 = 5000 ms it
    // reports a hide for a panel already hidden.
    testenv::clock().advance(4000);
    EXPECT_EQ(takeEvents(), std::vector<std::string>{"onPanelHide"});
}

TEST_F(ToolPanelTest, ShowPanelWhileShownDoesNothingAndHidePanelHidesSilently) {
    tapPanel();
    testenv::clock().advance(3000);
    takeEvents();
    player->eventManger().postEvent(VELLPlayerEvent::showPanel);
    toolkit::drainPosted();
    EXPECT_TRUE(takeEvents().empty());
    testenv::clock().advance(2000);  // the first timer, not restarted
    EXPECT_TRUE(panel->panelHidden());
    takeEvents();

    player->eventManger().postEvent(VELLPlayerEvent::showPanel);
    toolkit::drainPosted();
    EXPECT_FALSE(panel->panelHidden());
    EXPECT_EQ(takeEvents(), std::vector<std::string>{"onPanelShow"});
    player->eventManger().postEvent(VELLPlayerEvent::hidePanel);
    toolkit::drainPosted();
    EXPECT_TRUE(panel->panelHidden());
    EXPECT_TRUE(takeEvents().empty());
    // hidePanel reported nothing, yet the timer started by showPanel runs on, and its end is the
    // one onPanelHide seen here.
    testenv::clock().advance(5000);
    EXPECT_EQ(takeEvents(), std::vector<std::string>{"onPanelHide"});
}

TEST_F(ToolPanelTest, NothingIsBuiltFromDestroyToInit) {
    playerEvent("onDestroy");
    EXPECT_TRUE(panel->inactive());
    for (auto* bar : panel->subWidgets) EXPECT_FALSE(bar->isVisibleTo(page.get())) << bar->widgetId;
    tapPanel();
    EXPECT_TRUE(panel->panelHidden()) << "an inactive panel takes no tap";
    playerEvent("onInit");
    EXPECT_FALSE(panel->inactive());
    for (auto* bar : panel->subWidgets) EXPECT_TRUE(bar->isVisibleTo(page.get())) << bar->widgetId;
}
