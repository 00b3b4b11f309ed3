/*
 * Checks that a timer slot shows the counter of a controller registered before the slot's widget
 * was built, once posted work has run, and that setting the counter after the slot is deleted does
 * no harm.
 */
#include "tests/vell_video_plugin/component/chrome/chrome_page_fixture.h"
#include "vell_video_plugin/component/bars/custom_timer.h"

using namespace vell;

namespace {

using TimerSlotTest = chrome::ChromePageTest;

}  // namespace

TEST_F(TimerSlotTest, TheTimerSlotShowsTheCounterOfTheTimerControllerItIsGiven) {
    const auto timer = std::make_shared<TimerController>();
    std::vector<ZentaPlayerWidgetConfig> withTimer{{"widgetTimer", nullptr, {}}};
    // Both lists have the same content. The two widgets differ only in when they are built: bare
    // comes before registerController, given after it, so only given's slot finds the timer.
    std::vector<ZentaPlayerWidgetConfig> withoutTimer{{"widgetTimer", nullptr, {}}};
    QWidget host;
    auto* bare = new ZentaVideoWidget(&withoutTimer, player.get(), &host);
    player->registerController("widgetTimer", timer);
    auto* given = new ZentaVideoWidget(&withTimer, player.get(), &host);
    auto* slot = dynamic_cast<CustomTimer*>(given->views().front());
    ASSERT_NE(slot, nullptr);
    timer->setCounter(3);
    toolkit::drainPosted();
    EXPECT_EQ(slot->counterText()->text(), "3");
    EXPECT_TRUE(slot->counterText()->isVisibleTo(slot));
    EXPECT_FALSE(dynamic_cast<CustomTimer*>(bare->views().front())->counterText()->isVisibleTo(bare));
    delete given;
    timer->setCounter(4);  // the slot is gone: nothing to tell
    toolkit::drainPosted();
}
