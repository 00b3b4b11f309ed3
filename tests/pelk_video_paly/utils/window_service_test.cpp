/*
 * Drives the window service against a recording window host and checks the calls it makes, the
 * messages it sends to the shell and the state it leaves in the store. A test builds a WindowEnv,
 * in most cases runs initialize(), then calls the service or raises a window event on env.host.
 * Results are read back from the host, env.requests(), env.broadcasts() or the store, usually
 * after drainPosted(), because part of the work is posted and not done when the call returns.
 * Service, store and window manager are reached through global accessors, so the table tests reset
 * the singletons between environments.
 */
#include "pelk_video_paly/utils/window_service.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/store/video_actions.h"
#include "pelk_video_paly/utils/launch_number.h"
#include "tests/pelk_video_paly/support/window_env.h"
#include "tests/support/probe.h"
#include "tests/support/test_env.h"
#include "tests/support/wait_for.h"
#include "toolkit/async/event_loop.h"
#include "toolkit/core/singletons.h"
#include "toolkit/window/window_manager.h"

using pelk::store;
using pelk::windowService;
using pelk::WindowStyle;
using testenv::WindowEnv;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;
using toolkit::Json;
using toolkit::Platform;
using toolkit::WindowEvent;

namespace {

// Finishes the set-up and then the work it posted. Without the drain a check on the broadcasts
// could run before they are sent.
void initialize() {
    testenv::waitFor(windowService().initialize());
    toolkit::drainPosted();
}

// Each case lists the host calls in full and in order, so a call too many, missing or out of turn
// fails it. The kind of window decides the minimum size and the broadcast, the platform whether
// the title bar style is set.
TEST(WindowServiceInitialize, PreparesShowsAndAnnouncesTheWindowByKindAndSystem) {
    struct Case {
        const char* name;
        std::vector<std::string> launch;
        Platform platform;
        std::vector<std::string> calls;
        bool visible;
        std::string broadcast;
    };
    // The window is placed at 0,0 first and then on its screen: (1440 - 1000) / 2 = 220 across,
    // and 130 down, which is 20 above the centred (900 - 600) / 2 = 150.
    const std::vector<std::string> prepared = {"setBounds 0,0 1000x600", "setBounds 220,130 1000x600",
                                               "setBackgroundColor #00000000", "setSkipTaskbar false",
                                               "setTitleBarStyle hidden"};
    // Works on a copy, so `prepared` stays the same for the next case that adds its own tail.
    auto with = [&](std::vector<std::string> tail) {
        auto all = prepared;
        all.insert(all.end(), tail.begin(), tail.end());
        return all;
    };
    // Uses the same window and screen size as the video cases, so the bounds in `prepared` hold
    // for audio too and only the mode differs.
    const auto audio = [](std::string mode) {
        return std::vector<std::string>{"action=audio", "audioMode=" + mode, "width=1000",
                                        "height=600",   "screenW=1440",      "screenH=900"};
    };
    // The simple audio case is shown and focused like the others and hidden last. Its opacity of
    // 0.0 is set before the show, so nothing is seen of it in between.
    const std::vector<Case> cases = {
        {"video on Windows", WindowEnv::videoLaunch(), Platform::windows,
         with({"setMinimumSize 640x360", "show", "focus"}), true, "ON_FLUTTER_WINDOW_VIDEO_SHOW"},
        {"video on Linux takes the Windows way", WindowEnv::videoLaunch(), Platform::linux,
         with({"setMinimumSize 640x360", "show", "focus"}), true, "ON_FLUTTER_WINDOW_VIDEO_SHOW"},
        {"macOS keeps its title bar",
         WindowEnv::videoLaunch(),
         Platform::macos,
         {"setBounds 0,0 1000x600", "setBounds 220,130 1000x600", "setBackgroundColor #00000000",
          "setSkipTaskbar false", "setMinimumSize 640x360", "show", "focus"},
         true,
         "ON_FLUTTER_WINDOW_VIDEO_SHOW"},
        {"audio window: the launch size is its minimum", audio("normal"), Platform::windows,
         with({"setMinimumSize 1000x600", "show", "focus"}), true, "ON_FLUTTER_WINDOW_AUDIO_SHOW"},
        {"simple audio window ends hidden",
         audio("simple"),
         Platform::windows,
         {"setBounds 0,0 1000x600", "setBounds 220,130 1000x600", "setBackgroundColor #00000000",
          "setSkipTaskbar true", "setTitleBarStyle hidden", "setMinimumSize 1000x600", "setSkipTaskbar true",
          "setHasShadow false", "setOpacity 0.0", "setAlwaysOnBottom true", "show", "focus", "hide"},
         false,
         "ON_FLUTTER_WINDOW_AUDIO_SHOW"},
        {"no action: a video window announced under the audio name",
         {"width=1000", "height=600", "screenW=1440", "screenH=900"},
         Platform::windows,
         with({"setMinimumSize 640x360", "show", "focus"}),
         true,
         "ON_FLUTTER_WINDOW_AUDIO_SHOW"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The reset has to come before the environment is built, so that the environment and the
        // service of this case start on fresh singletons.
        toolkit::Singletons::resetAll();
        WindowEnv env(c.launch, c.platform);
        initialize();
        EXPECT_EQ(env.host->calls, c.calls);
        // Checked apart from the calls because the simple case has both a show and a hide, and
        // what counts is the state they end in.
        EXPECT_EQ(env.host->visible, c.visible);
        EXPECT_THAT(env.broadcasts(), ElementsAre(c.broadcast));
        // Holds in each case, the hidden simple window included: closing is held back once the
        // set-up is done.
        EXPECT_TRUE(toolkit::windowManager().isPreventClose());
        EXPECT_EQ(windowService().screenSize, QSize(1440, 900));
        EXPECT_EQ(windowService().windowSize, QSize(1000, 600));
    }
}

TEST(WindowServiceInitialize, WaitsForTheNativeWindowAndFailsWithoutANumericSize) {
    {
        // The last argument leaves out the native window until attach() is called, so the set-up
        // has something to wait for.
        WindowEnv env(WindowEnv::videoLaunch(), Platform::windows, false);
        // Observed and not waited for: waiting here would block, as the window is attached only
        // further down.
        auto started = probe::observe(windowService().initialize());
        toolkit::drainPosted();
        // The posted work has already run at this point, so an unfinished start means it waits for
        // the window and not merely for its turn.
        EXPECT_FALSE(started->done);
        env.attach();
        toolkit::drainPosted();
        EXPECT_TRUE(started->done);
        EXPECT_THAT(env.broadcasts(), ElementsAre("ON_FLUTTER_WINDOW_VIDEO_SHOW"));
    }
    // The first environment has ended with its block, so the reset does not pull the singletons
    // away from under it.
    toolkit::Singletons::resetAll();
    WindowEnv env({"action=video", "width=1000", "height=wide", "screenW=1440", "screenH=900"});
    // "wide" is not a number. The sizes are read before the host is touched, so a failed start
    // leaves no half-prepared window and announces nothing.
    EXPECT_THROW(testenv::waitFor(windowService().initialize()), std::invalid_argument);
    toolkit::drainPosted();
    EXPECT_THAT(env.host->calls, IsEmpty());
    EXPECT_THAT(env.broadcasts(), IsEmpty());
}

// Sizes the shell got wrong: the window never grows past the screen it opens on, and
// a size that is no finite number sets up no window at all.
TEST(WindowServiceInitialize, ClampsLaunchSizesToTheScreenAndRefusesNonFiniteOnes) {
    struct Case {
        const char* name;
        std::vector<std::string> sizes;
        // Empty means that the launch must be refused with an exception; `screen` is not looked at
        // then.
        std::optional<QSize> window;
        QSize screen;
    };
    // Too large and not finite are told apart: 1e30 is a finite number and is cut to 1440, while
    // inf and nan are refused. 2147483648 is one more than a 32-bit int holds, so the limit has to
    // be applied before the conversion to int. The lower end is 1, so -5 and 0 both give 1.
    const std::vector<Case> cases = {
        {"far larger than the screen",
         {"width=30000", "height=30000", "screenW=1440", "screenH=900"},
         QSize(1440, 900),
         QSize(1440, 900)},
        {"past what an int holds",
         {"width=1e30", "height=2147483648", "screenW=1440", "screenH=900"},
         QSize(1440, 900),
         QSize(1440, 900)},
        {"a screen past any screen",
         {"width=1000", "height=600", "screenW=1e30", "screenH=2147483648"},
         QSize(1000, 600),
         QSize(pelk::kMaxScreenSide, pelk::kMaxScreenSide)},
        {"not positive",
         {"width=-5", "height=0", "screenW=1440", "screenH=900"},
         QSize(1, 1),
         QSize(1440, 900)},
        {"infinite width", {"width=inf", "height=600", "screenW=1440", "screenH=900"}, std::nullopt, {}},
        {"nan height", {"width=1000", "height=nan", "screenW=1440", "screenH=900"}, std::nullopt, {}},
        {"infinite screen", {"width=1000", "height=600", "screenW=-inf", "screenH=900"}, std::nullopt, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        toolkit::Singletons::resetAll();
        std::vector<std::string> launch{"action=video"};
        launch.insert(launch.end(), c.sizes.begin(), c.sizes.end());
        WindowEnv env(launch);
        // A refused launch leaves no sizes to compare, so the case ends after the check that
        // nothing was announced.
        if (!c.window) {
            EXPECT_THROW(testenv::waitFor(windowService().initialize()), std::invalid_argument);
            toolkit::drainPosted();
            EXPECT_THAT(env.broadcasts(), IsEmpty());
            continue;
        }
        initialize();
        EXPECT_EQ(windowService().windowSize, *c.window);
        EXPECT_EQ(windowService().screenSize, c.screen);
        // As a real window: never under its minimum.
        EXPECT_EQ(env.host->rect.size(), c.window->expandedTo(env.host->minSize));
    }
}

// initialize() is not run, so the calls come from show() itself. The first four reverse what the
// simple audio window sets, and they come before "show", so the window does not appear transparent
// or at the bottom. "restore" is there because the host starts out maximized.
TEST(WindowService, ShowingAgainUndoesTheHiddenSimpleWindowState) {
    WindowEnv env;
    env.host->echoEvents = true;
    env.host->maximized = true;
    testenv::waitFor(windowService().show());
    EXPECT_THAT(env.host->calls, ElementsAre("setSkipTaskbar false", "setHasShadow true", "setOpacity 1.0",
                                             "setAlwaysOnBottom false", "restore", "show", "focus"));
}

// Starts each test with an initialized window and an empty call record. `env` is a member and so
// is built before the constructor's body runs, which initialize() depends on.
class PictureInPicture : public ::testing::Test {
protected:
    PictureInPicture() {
        initialize();
        env.host->echoEvents = true;
        // Drops the calls made by the set-up, so later checks see only what the test itself
        // causes.
        env.host->takeCalls();
    }
    // The style is written to the store first, so it already says pip while the window is being
    // resized. exit() keeps the same order.
    void enter() {
        store().mutableState().window.style = WindowStyle::pip;
        testenv::waitFor(windowService().enterPip());
        toolkit::drainPosted();
    }
    void exit() {
        store().mutableState().window.style = WindowStyle::normal;
        testenv::waitFor(windowService().exitPip());
        toolkit::drainPosted();
    }
    WindowEnv env;
};

TEST_F(PictureInPicture, FirstGoesToTheBottomRightThenComesBackToItsLastBounds) {
    enter();
    // The small window touches the right edge, 992 + 448 = 1440, and ends 40 above the bottom of
    // the screen, 608 + 252 = 860 of 900.
    EXPECT_EQ(env.host->rect, QRect(992, 608, 448, 252));
    EXPECT_EQ(env.host->minSize, QSize(256, 120));
    EXPECT_EQ(env.host->maxSize, QSize(880, 495));
    EXPECT_TRUE(env.host->onTop);

    // The user moves and resizes the small window.
    env.host->setBounds(QRect(100, 80, 600, 338));
    exit();
    // The size does not depend on the small window: the observer test below comes back to the same
    // 1200x678 from 448x252, without a resize by the user.
    EXPECT_EQ(env.host->rect.size(), QSize(1200, 678));
    EXPECT_EQ(env.host->minSize, QSize(640, 360));
    EXPECT_EQ(env.host->maxSize, QSize(4096, 2160));
    EXPECT_FALSE(env.host->onTop);

    enter();
    // The corner is for the first time only. The second entry takes the bounds the user left,
    // position and size alike.
    EXPECT_EQ(env.host->rect, QRect(100, 80, 600, 338));
}

// The small window is itself kept on top, so the host's state at exit does not tell what the user
// wants. The pin asked for through pinTop() has to be remembered apart from it.
TEST_F(PictureInPicture, LeavesFullScreenFirstAndGivesBackThePinLastAskedFor) {
    testenv::waitFor(windowService().pinTop(true));
    env.host->fullScreen = true;
    env.host->takeCalls();
    enter();
    // Full screen has to end before the other calls, which set the bounds and limits of a normal
    // window.
    EXPECT_EQ(env.host->calls.front(), "setFullScreen false");
    EXPECT_FALSE(store().state().video.isFullScreen);
    env.host->onTop = true;
    exit();
    EXPECT_TRUE(env.host->onTop);
    // The second round shows that the later request replaces the first: the window is on top while
    // small and yet comes back without a pin.
    testenv::waitFor(windowService().pinTop(false));
    enter();
    exit();
    EXPECT_FALSE(env.host->onTop);
}

TEST_F(PictureInPicture, SizeObserversHearWhetherTheWindowIsSmall) {
    struct Observer : pelk::WindowEventObserver {
        std::vector<std::pair<bool, QSize>> heard;
        // When set, the observer takes itself off the list from inside its first call. Null leaves
        // it registered.
        pelk::WindowService* removeFrom = nullptr;
        void onWindowResized(bool isPip, QSize size) override {
            heard.emplace_back(isPip, size);
            if (removeFrom) removeFrom->removeObserver(this);
        }
    };
    Observer leaving;
    Observer staying;
    leaving.removeFrom = &windowService();
    windowService().addObserver(&leaving);
    windowService().addObserver(&staying);
    enter();
    ASSERT_FALSE(staying.heard.empty());
    EXPECT_EQ(staying.heard.back(), std::make_pair(true, QSize(448, 252)));
    // Removal during the call must neither skip the next observer nor bring a second call to the
    // one that left.
    EXPECT_EQ(leaving.heard.size(), 1u);
    exit();
    EXPECT_EQ(staying.heard.back(), std::make_pair(false, QSize(1200, 678)));
    // The service was given a plain pointer to a local object, so it has to be removed before the
    // test returns. `leaving` has already removed itself.
    windowService().removeObserver(&staying);
}

TEST(WindowServiceEvents, MaximizeAndRestoreUpdateTheSliceAndReportHowTheyCameOutsideFullScreenOnly) {
    WindowEnv env;
    initialize();
    env.host->echoEvents = true;
    testenv::waitFor(windowService().maximize(true));
    toolkit::drainPosted();
    EXPECT_TRUE(store().state().window.isMaximize);
    // Here the host changes without a request to the service, as when the user drags a maximized
    // window. That is why the second report says "drag" where the first, asked for through
    // maximize(), says "click".
    env.host->maximized = false;
    env.host->raise(WindowEvent::unmaximize);
    toolkit::drainPosted();
    EXPECT_FALSE(store().state().window.isMaximize);

    const auto clicks = env.requests("fact.click");
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[0]["data"].dump(),
              Json({{"c", "function"}, {"d", "maximize"}, {"action", "max"}, {"trigger", "click"}}).dump());
    EXPECT_EQ(clicks[1]["data"]["action"], "restore");
    EXPECT_EQ(clicks[1]["data"]["trigger"], "drag");
    EXPECT_EQ(env.requests("player.onWindowMaximize").size(), 1u);
    EXPECT_EQ(env.requests("player.onWindowUnmaximize").size(), 1u);

    env.host->fullScreen = true;
    // Counts the messages of every kind, so the check below also catches a report under another
    // name.
    const auto sentBefore = env.shell.sent().size();
    env.host->raise(WindowEvent::maximize);
    toolkit::drainPosted();
    EXPECT_FALSE(store().state().window.isMaximize);
    EXPECT_EQ(env.shell.sent().size(), sentBefore);
}

TEST(WindowServiceEvents, FullScreenOnAPinnedWindowDropsThePinForTheChange) {
    WindowEnv env;
    initialize();
    // The pin is set on the host directly, so the service has to find it there and not in an
    // earlier pinTop() request.
    env.host->onTop = true;
    env.host->takeCalls();
    testenv::waitFor(windowService().toggleFullScreen(true));
    toolkit::drainPosted();
    EXPECT_THAT(env.host->calls,
                ElementsAre("setAlwaysOnTop false", "setFullScreen true", "setAlwaysOnTop true"));
    EXPECT_THAT(env.hooks->calls, ElementsAre("enterPlayerFullScreen keep"));
    EXPECT_TRUE(store().state().video.isFullScreen);
    const auto params = env.requests("fact.baseParams");
    ASSERT_EQ(params.size(), 1u);
    EXPECT_EQ(params[0]["data"]["v_mode"], "fullscreeen");
    EXPECT_EQ(env.requests("player.onEnterFullScreen").size(), 1u);

    // The window's own event for the same change is told again and does no harm.
    env.host->raise(WindowEvent::enterFullScreen);
    toolkit::drainPosted();
    EXPECT_TRUE(store().state().video.isFullScreen);

    // Without an argument the call flips the present state, here from full screen back to the
    // page.
    testenv::waitFor(windowService().toggleFullScreen());
    toolkit::drainPosted();
    EXPECT_FALSE(store().state().video.isFullScreen);
    EXPECT_EQ(env.requests("fact.baseParams").back()["data"]["v_mode"], "page");
    EXPECT_THAT(env.hooks->calls, Contains("exitPlayerFullScreen"));
}

TEST(WindowServiceEvents, AClickSoonAfterFocusIsTheFocusingClick) {
    WindowEnv env;
    initialize();
    EXPECT_FALSE(windowService().isJustChangeFocus());
    env.host->raise(WindowEvent::focus);
    // 400 ms after the focus a click still counts as the focusing one; at 400 + 200 = 600 ms it no
    // longer does. Before the first focus the answer is false as well.
    testenv::clock().advance(400);
    EXPECT_TRUE(windowService().isJustChangeFocus());
    testenv::clock().advance(200);
    EXPECT_FALSE(windowService().isJustChangeFocus());
}

TEST(WindowServiceEvents, FocusPinsAgainWhenThePinWasDroppedForAWhileAndEachChangeIsBroadcast) {
    WindowEnv env;
    initialize();
    windowService().needRePin = true;
    env.host->raise(WindowEvent::focus);
    toolkit::drainPosted();
    EXPECT_TRUE(env.host->onTop);
    EXPECT_FALSE(windowService().needRePin);
    // The flag was used up by the first focus, so a pin lost now stays lost at the next one.
    env.host->onTop = false;
    env.host->raise(WindowEvent::blur);
    env.host->raise(WindowEvent::focus);
    toolkit::drainPosted();
    EXPECT_FALSE(env.host->onTop);
    EXPECT_THAT(env.broadcasts(), ElementsAre("ON_FLUTTER_WINDOW_VIDEO_SHOW", "ON_FLUTTER_WINDOW_FOCUS",
                                              "ON_FLUTTER_WINDOW_BLUR", "ON_FLUTTER_WINDOW_FOCUS"));
}

// Before the main window comes forward only a pinned window drops its pin, and only it
// gets it back at the next focus.
TEST(WindowServiceEvents, CancelPinDropsOnlyAPinForTheNextFocusToRestore) {
    for (const bool pinned : {true, false}) {
        SCOPED_TRACE(pinned);
        WindowEnv env;
        initialize();
        env.host->onTop = pinned;
        testenv::waitFor(windowService().cancelPin());
        EXPECT_FALSE(env.host->onTop);
        // With no pin to drop the flag must stay false, or the next focus would pin a window that
        // was not pinned before.
        EXPECT_EQ(windowService().needRePin, pinned);
        env.host->raise(WindowEvent::focus);
        toolkit::drainPosted();
        EXPECT_EQ(env.host->onTop, pinned);
    }
}

// Picture-in-picture has already left the window's full screen; the engine and the
// store must still leave it, and a window still in full screen leaves it too.
TEST(WindowServiceEvents, LeavingFullScreenTurnsItOffEverywhereWhereverTheWindowIs) {
    // In the second round only the store is in full screen, so a service that went by the window
    // alone would leave the store and the engine behind.
    for (const bool windowFullScreen : {true, false}) {
        SCOPED_TRACE(windowFullScreen);
        WindowEnv env;
        initialize();
        env.host->fullScreen = windowFullScreen;
        store().dispatch(pelk::UpdateFullScreenAction{.isFullScreen = true});
        toolkit::drainPosted();
        testenv::waitFor(windowService().leaveFullScreen());
        toolkit::drainPosted();
        EXPECT_FALSE(env.host->fullScreen);
        EXPECT_FALSE(store().state().video.isFullScreen);
        EXPECT_THAT(env.hooks->calls, Contains("exitPlayerFullScreen"));
        // One message in both rounds, also when the window itself had to leave full screen.
        EXPECT_EQ(env.requests("player.onExitFullScreen").size(), 1u);
    }
}

}  // namespace
