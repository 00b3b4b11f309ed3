/*
 * These tests cover locking the full-screen page: the lock button hides the bars and puts up a
 * lock layer whose icon unlocks again. The panel, the lock layer and the lock button are separate
 * views, so each test acts on one and checks the effect on the others. Timing runs on the test
 * clock, and the expected moments count from the tap in `SetUp` or from the last lock or unlock.
 */
#include <QKeyEvent>

#include "tests/vell_video_plugin/component/chrome/chrome_page_fixture.h"
#include "vell_video_plugin/component/bars/vell_mini_bottom_bar.h"
#include "vell_video_plugin/component/kit_ui/kit_toast.h"
#include "vell_video_plugin/component/overlays/vell_mini_tool_panel_widget.h"
#include "vell_video_plugin/component/overlays/zenta_lock_widget.h"

using namespace vell;
using chrome::tapAt;
using chrome::tapCentreOf;

namespace {

// The full-screen page of a plug-in page, its bars shown.
class LockTest : public chrome::ChromePageTest {
protected:
    void SetUp() override {
        openPage();
        tapCentreOf(view<VELLMiniBottomBar>("widgetMiniBottomBar")->fullScreenButton());
        ASSERT_TRUE(fullScreen);
        panel = fullView<VELLMiniToolPanelWidget>("widgetToolPanelWidget");
        lock = fullView<ZentaLockWidget>("widgetLock");
        unlockButton = fullView<ZentaUnLockWidget>("widgetUnLock");
        ASSERT_TRUE(panel && lock && unlockButton);
        // Shows the bars, which the lock button needs, and starts the panel's 5 s timer.
        tapAt(fullScreen, QPoint(200, 200));
        ASSERT_FALSE(panel->panelHidden());
        // Drops the events of opening, so that a test can compare the whole list it gets
        // afterwards.
        takeEvents();
    }
    void lockScreen() {
        tapCentreOf(unlockButton->button());
        ASSERT_TRUE(lock->locked());
    }
    bool barsShown() const {
        // Reads the bars' own flags, which change at once, not their fading visibility. An empty
        // panel would count as shown.
        return std::all_of(panel->subWidgets.begin(), panel->subWidgets.end(),
                           [](auto* bar) { return !bar->isHidden; });
    }
    QString toast() const { return currentKitToast(fullScreen); }

    VELLMiniToolPanelWidget* panel = nullptr;
    ZentaLockWidget* lock = nullptr;
    ZentaUnLockWidget* unlockButton = nullptr;
};

}  // namespace

TEST_F(LockTest, TheLockButtonToastsHidesTheBarsAndShowsTheLockIcon) {
    // Before locking, the layer must be either invisible or transparent to the mouse, so that it
    // takes no presses.
    EXPECT_FALSE(lock->isVisibleTo(fullScreen) && !lock->testAttribute(Qt::WA_TransparentForMouseEvents));
    lockScreen();
    EXPECT_EQ(toast(), "工具栏已上锁");
    EXPECT_EQ(takeEvents(), std::vector<std::string>{"onPanelClick:lock"});
    EXPECT_TRUE(panel->isHidden);
    EXPECT_FALSE(barsShown());
    EXPECT_TRUE(lock->lockIcon()->isVisibleTo(fullScreen));
    testenv::clock().advance(10000);
    EXPECT_FALSE(lock->iconHidden()) << "locking starts no timer";
}

TEST_F(LockTest, WhileLockedTheBackActionIsRefused) {
    lockScreen();
    // Without this wait the toast checked below could still be the one from locking.
    testenv::clock().advance(2000);  // the lock toast goes
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(fullScreen, &escape);
    toolkit::drainPosted();
    // `fullScreen` is a `QPointer` and would be null had the page been deleted.
    EXPECT_TRUE(fullScreen);
    EXPECT_EQ(toast(), "工具栏已上锁");
    // `close` returns false when the widget refuses its close event.
    EXPECT_FALSE(fullScreen->close());
    toolkit::drainPosted();
    ASSERT_TRUE(fullScreen);
    EXPECT_FALSE(player->controller()->value().fullScreen == false);
}

TEST_F(LockTest, UnlockingToastsAndShowsTheBarsWithAFreshTimer) {
    lockScreen();
    testenv::clock().advance(4000);  // the panel's first timer would be due at 5 s
    takeEvents();
    tapCentreOf(lock->lockIcon());
    EXPECT_EQ(toast(), "工具栏已解锁");
    EXPECT_FALSE(lock->locked());
    EXPECT_TRUE(barsShown());
    EXPECT_FALSE(panel->panelHidden());
    // Every tool panel of the player hears showPanel: the plug-in page's too.
    EXPECT_EQ(takeEvents().back(), "onPanelClick:unLock");
    // The unlock came at 4 s, so this reaches 8.999 s. The first timer, left running, would have
    // hidden the panel at 5 s; the fresh one is due at 9 s.
    testenv::clock().advance(4999);
    EXPECT_FALSE(panel->panelHidden());
    testenv::clock().advance(1);
    EXPECT_TRUE(panel->panelHidden());
}

TEST_F(LockTest, ATapTogglesTheIconAndALockAfterAnUnlockWithTheIconHiddenStartsHidden) {
    lockScreen();
    tapAt(fullScreen, QPoint(200, 200));
    EXPECT_TRUE(lock->iconHidden());
    // `iconHidden` changes with the tap, but the icon stays visible until its fade is over.
    testenv::clock().advance(400);
    EXPECT_FALSE(lock->lockIcon()->isVisibleTo(fullScreen));
    tapAt(fullScreen, QPoint(200, 200));  // shows it, with its 5 s timer
    EXPECT_FALSE(lock->iconHidden());
    testenv::clock().advance(1000);
    tapCentreOf(lock->lockIcon());
    ASSERT_FALSE(lock->locked());
    // 1 s before the unlock and 4 s after it make up the icon's 5 s. The bars, shown again by the
    // unlock, have 1 s left, so the lock button is still there.
    testenv::clock().advance(4000);  // the icon's timer still ran out
    lockScreen();
    // Locking keeps the icon's last state and does not show it anew.
    EXPECT_TRUE(lock->iconHidden());
}

TEST_F(LockTest, TheProgressLineFollowsThePositionAndIsAbsentWithoutADuration) {
    lockScreen();
    playerEvent("onProgressUpdate", {{"position", 3725000 / 4}, {"duration", 3725000}});
    EXPECT_DOUBLE_EQ(*lock->lineFraction(), 0.25);
    // 9000000 of 3725000 would be about 2.4, so the line is capped at its full length.
    playerEvent("onProgressUpdate", {{"position", 9000000}, {"duration", 3725000}});
    EXPECT_DOUBLE_EQ(*lock->lineFraction(), 1.0);
    auto* kitPlayer = player->controller();
    // A zero duration gives no fraction at all, rather than a line of length 0.
    kitPlayer->setValue(kitPlayer->value().copyWith({.duration = std::optional<Duration>(Duration(0))}));
    EXPECT_FALSE(lock->lineFraction());
}
