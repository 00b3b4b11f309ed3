/*
 * Drives picture-in-picture through a player screen: entry from the header button, the controls a
 * pointer move brings up, and the ways back out. Input goes in as taps, mouse moves or dispatched
 * thunks, and the outcome is read from the store, the test window and the widgets. Time is a clock
 * moved by hand, so the 100 ms before the window changes and the idle tracker's throttle have to
 * be advanced explicitly. Store changes are settled before the widgets are checked.
 */
#include "pelk_video_paly/biz/pic_in_pic/pip_control.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "pelk_video_paly/biz/pic_in_pic/pip_thunks.h"
#include "pelk_video_paly/store/window_thunks.h"
#include "pelk_video_paly/utils/app_service.h"
#include "pelk_video_paly/utils/idle.h"
#include "tests/pelk_video_paly/widgets/header/header_screen.h"
#include "toolkit/core/platform.h"

using Button = pelk::Header::Button;
using pelk::PanelState;
using pelk::WindowStyle;

namespace {

class PictureInPictureScreen : public testenv::HeaderScreen {
public:
    pelk::PipControl* pip() const { return video->pipControl(); }
    int clicks(const std::string& name) {
        int n = 0;
        // The comparison adds 1 or 0. A record without arg1 reads as an empty string, so it does
        // not match a real name.
        for (const auto& r : env.shell.requests("fact.click")) n += r["data"].value("arg1", "") == name;
        return n;
    }
    // Needs a player opened by openAndPlay. The 100 ms are the wait between the tap and the window
    // change.
    void enterFromHeader() {
        tap(Button::pip);
        testenv::clock().advance(100);
        settle();
        // Past the idle tracker's throttle: the next pointer move counts.
        testenv::clock().advance(pelk::Idle::kThrottleMs);
    }
};

TEST_F(PictureInPictureScreen, TheHeadersButtonMakesASmallOnTopWindowWithOnlyTheVideo) {
    openAndPlay({1200, 678});
    tap(Button::pip);
    // The play information's exposure of the entry shares the name.
    EXPECT_EQ(clicks("picture"), 1);
    EXPECT_TRUE(pelk::store().state().video.hoverOff) << "the controls hide at once while it plays";
    // 99 ms is one short of the delay, so the style must still be normal; the next millisecond
    // makes the switch.
    testenv::clock().advance(99);
    EXPECT_EQ(pelk::store().state().window.style, WindowStyle::normal);
    testenv::clock().advance(1);
    settle();
    EXPECT_EQ(pelk::store().state().window.style, WindowStyle::pip);
    EXPECT_TRUE(env.window->onTop);
    EXPECT_EQ(env.window->rect.size(), QSize(448, 252));
    EXPECT_EQ(countOf("picture_show"), 1);
    EXPECT_FALSE(video->header()->isVisible());
    EXPECT_FALSE(video->toolbar()->isVisible());
    EXPECT_TRUE(pip()->isVisible());
}

TEST_F(PictureInPictureScreen, APointerMoveShowsTheControlsAndTheyActOnTheWindowAndThePlayer) {
    openAndPlay({1200, 678});
    enterFromHeader();
    // The geometry checked below is worked out for a box of exactly this size.
    video->resize(448, 252);
    // Hidden by the idle timer: the bare video.
    pelk::store().dispatch(pelk::ToolbarShowAction{.hoverOff = true});
    settle();
    EXPECT_TRUE(pip()->restoreButton()->isHidden());
    EXPECT_TRUE(pip()->closeButton()->isHidden());
    // Past the idle tracker's throttle of the inputs before.
    testenv::clock().advance(pelk::Idle::kThrottleMs);
    QTest::mouseMove(pip(), QPoint(200, 100));
    settle();
    EXPECT_FALSE(pelk::store().state().video.hoverOff);
    for (QWidget* b :
         {static_cast<QWidget*>(pip()->closeButton()), static_cast<QWidget*>(pip()->restoreButton()),
          static_cast<QWidget*>(pip()->playButton())})
        EXPECT_TRUE(b->isVisible());
    // Close at the top right, the other two centred 24 px above the bottom.
    EXPECT_EQ(pip()->closeButton()->geometry(), QRect(448 - 12 - 28, 12, 28, 28));
    // Left is (448 - 128) / 2 = 160 and top is 252 - 24 - 54 = 174. The play button's left is 160
    // + 74 = 234, which leaves 20 px after the restore button's 54.
    EXPECT_EQ(pip()->restoreButton()->geometry(), QRect((448 - 128) / 2, 252 - 24 - 54, 54, 54));
    EXPECT_EQ(pip()->playButton()->geometry().left(), (448 - 128) / 2 + 74);

    tap(pip()->playButton());
    env.settleEngine();
    EXPECT_EQ(countOf("picture_pause"), 1);
    EXPECT_FALSE(pelk::videoManager().isPlaying());
    // The throttle must run out again before a second move counts, and that move goes to a new
    // point.
    testenv::clock().advance(pelk::Idle::kThrottleMs);
    QTest::mouseMove(pip(), QPoint(210, 100));
    settle();
    tap(pip()->playButton());
    env.settleEngine();
    EXPECT_EQ(countOf("picture_play"), 1) << "named after what it does";
    EXPECT_TRUE(pelk::videoManager().isPlaying());
}

TEST_F(PictureInPictureScreen, RestoreReturnsToThePanelAndTabItLeft) {
    openAndPlay({1200, 678});
    // The panel with its series tab is chosen before entry, so that coming back to it can't be
    // mistaken for a fall back to the normal style.
    testenv::waitFor(pelk::store().dispatch(
        pelk::updateWindowState({.style = WindowStyle::panel, .panelState = PanelState::series})));
    settle();
    enterFromHeader();
    // enterFromHeader has already run out the throttle, so this move counts and the restore button
    // can be tapped.
    QTest::mouseMove(pip(), QPoint(100, 100));
    settle();
    tap(pip()->restoreButton());
    EXPECT_EQ(countOf("picture_back"), 1);
    EXPECT_EQ(pelk::store().state().window.style, WindowStyle::panel);
    EXPECT_EQ(pelk::store().state().window.panelState, PanelState::series);
    EXPECT_FALSE(env.window->onTop);
    EXPECT_TRUE(video->header()->isVisible());
}

TEST_F(PictureInPictureScreen, ToastsAskedForInPipAreLostAndComeBackAfter) {
    openAndPlay({1200, 678});
    enterFromHeader();
    pelk::Toast::showText("一");
    EXPECT_FALSE(pelk::Toast::instance().showing());
    testenv::waitFor(pelk::store().dispatch(pelk::exitPip()));
    settle();
    EXPECT_FALSE(pelk::Toast::instance().showing()) << "nothing was kept";
    // The same call that had no effect in pip works now, so the block ends with the mode.
    pelk::Toast::showText("二");
    EXPECT_TRUE(pelk::Toast::instance().showing());
}

TEST_F(PictureInPictureScreen, RestoringWhileTheStoreSaysFullScreenLeavesIt) {
    openAndPlay({1200, 678});
    testenv::waitFor(pelk::store().dispatch(pelk::changeFullScreen()));
    settle();
    ASSERT_TRUE(pelk::store().state().video.isFullScreen);
    testenv::waitFor(pelk::store().dispatch(pelk::enterPip()));
    // The window has left full screen; its event has not reached the store.
    pelk::store().mutableState().video.isFullScreen = true;
    // The flag was set by hand after entry, so the exit starts from a store that says full screen
    // while the window is in pip. Both the store and the window must end up out of full screen.
    testenv::waitFor(pelk::store().dispatch(pelk::exitPip()));
    settle();
    EXPECT_FALSE(pelk::store().state().video.isFullScreen);
    EXPECT_FALSE(env.window->fullScreen);
}

TEST_F(PictureInPictureScreen, TheMacChromeHasNoCloseButton) {
    // Set before the player opens. On macOS closeButton() is null, so code that uses the button
    // there has to check it first.
    toolkit::setPlatformForTesting(toolkit::Platform::macos);
    openAndPlay({1200, 678});
    EXPECT_EQ(pip()->closeButton(), nullptr);
}

TEST_F(PictureInPictureScreen, CloseReportsAndClosesTheWindow) {
    openAndPlay({1200, 678});
    enterFromHeader();
    QTest::mouseMove(pip(), QPoint(100, 100));
    settle();
    tap(pip()->closeButton());
    EXPECT_EQ(countOf("picture_close"), 1);
    // The close is looked for only once the shell's requests are answered and a second has passed
    // on the clock. Contains allows other window calls around it.
    env.shell.answerAll();
    testenv::clock().advance(1000);
    EXPECT_THAT(env.window->calls, ::testing::Contains("close"));
}

}  // namespace
