/*
 * Checks WindowManager against a host that records what is asked of it instead of touching a real
 * window. Commands travel from the manager into the host's call list, while events raised on the
 * host travel back through the manager to its listeners. Work that the manager posts runs when a
 * test drains the event loop, so checks before and after a drain show what is immediate and what
 * is deferred.
 */
#include "toolkit/window/window_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/probe.h"
#include "tests/support/test_env.h"
#include "tests/support/wait_for.h"
#include "tests/toolkit/window/recording_window_host.h"
#include "toolkit/async/event_loop.h"

using testenv::RecordingWindowHost;
using ::testing::ElementsAre;
using toolkit::WindowEvent;
using toolkit::WindowManager;

namespace {

// Callbacks not overridden here leave no trace in the log, an unmaximize for example, so an
// expected list speaks only for focus, maximize and close.
struct EventLog : toolkit::WindowListener {
    std::vector<std::string> seen;
    void onWindowFocus() override { seen.push_back("focus"); }
    void onWindowMaximize() override { seen.push_back("maximize"); }
    void onWindowClose() override { seen.push_back("close"); }
};

// The manager owns the host. The raw pointer is taken before the move and is valid only as long as
// the manager keeps that host.
class WindowManagerTest : public ::testing::Test {
protected:
    WindowManagerTest() {
        auto owned = std::make_unique<RecordingWindowHost>();
        host = owned.get();
        manager.attach(std::move(owned));
        manager.addListener(&log);
    }
    WindowManager manager;
    RecordingWindowHost* host = nullptr;
    EventLog log;
};

TEST(WindowManagerAttach, InitializationWaitsForTheNativeWindowAndOperationsFailWithoutOne) {
    WindowManager manager;
    EXPECT_THROW(manager.show(), std::logic_error);
    auto ready = probe::observe(manager.ensureInitialized());
    toolkit::drainPosted();
    // Draining without a host leaves the future pending, so it is the attach below that completes
    // it and not merely a turn of the loop.
    EXPECT_FALSE(ready->done);

    manager.attach(std::make_unique<RecordingWindowHost>());
    toolkit::drainPosted();
    EXPECT_TRUE(ready->done);
    EXPECT_FALSE(ready->error);
    testenv::waitFor(manager.ensureInitialized());
}

TEST_F(WindowManagerTest, ClosingWhilePreventCloseIsOnOnlyRaisesTheCloseEventAfterTheCurrentWork) {
    manager.setPreventClose(true);
    manager.close();
    // The manager posts the close event, so the log stays empty until the drain. A press of the
    // close button further down is logged at once.
    EXPECT_TRUE(log.seen.empty());
    toolkit::drainPosted();
    EXPECT_THAT(log.seen, ElementsAre("close"));
    EXPECT_FALSE(host->closed);

    host->pressClose();
    EXPECT_THAT(log.seen, ElementsAre("close", "close"));
    EXPECT_FALSE(host->closed);

    manager.setPreventClose(false);
    host->pressClose();
    EXPECT_TRUE(host->closed);
    // The window is already closed here. The log still holds the two earlier entries, so neither
    // the real close nor this repeated one adds an event.
    manager.close();
    toolkit::drainPosted();
    EXPECT_THAT(log.seen, ElementsAre("close", "close"));
}

TEST_F(WindowManagerTest, AlignmentPlacesTheWindowAgainstTheUsableScreenArea) {
    host->screen = QRect(0, 0, 1440, 860);
    manager.setSize(QSize(448, 252));
    manager.setAlignment(Qt::AlignBottom | Qt::AlignRight, true);
    // The right edge gives 1440 - 448 = 992 and the bottom edge 860 - 252 = 608. Centring halves
    // both, to 496 and 304.
    EXPECT_EQ(manager.bounds(), QRect(992, 608, 448, 252));

    manager.center();
    EXPECT_EQ(manager.bounds(), QRect(496, 304, 448, 252));

    // A new size keeps the corner where it was.
    manager.setSize(QSize(1200, 678));
    // The window now reaches x = 1696 on a screen 1440 wide, and setSize does not pull it back.
    EXPECT_EQ(manager.bounds(), QRect(496, 304, 1200, 678));
}

TEST_F(WindowManagerTest, PreparingLeavesFullScreenAndMaximizeBeforeApplyingTheOptionsThenRunsTheCallback) {
    // Set as fields rather than through calls, so the recorded list starts with what the manager
    // itself does.
    host->fullScreen = true;
    host->maximized = true;
    host->screen = QRect(0, 0, 1000, 800);
    std::vector<std::string> callsAtReady;
    manager.waitUntilReadyToShow({.size = QSize(600, 400),
                                  .center = true,
                                  .backgroundColor = QColor(Qt::transparent),
                                  .skipTaskbar = true,
                                  .titleBarStyle = toolkit::TitleBarStyle::hidden},
                                 [&] { callsAtReady = host->calls; });
    // The size is applied first at the current corner, then centring moves it to (1000 - 600) / 2
    // = 200 and (800 - 400) / 2 = 200. The list was copied inside the callback, so these steps
    // came before it.
    EXPECT_THAT(callsAtReady, ElementsAre("setFullScreen false", "restore", "setBounds 0,0 600x400",
                                          "setBounds 200,200 600x400", "setBackgroundColor #00000000",
                                          "setSkipTaskbar true", "setTitleBarStyle hidden"));
    EXPECT_FALSE(host->visible);
}

TEST_F(WindowManagerTest, ListenersRemovedDuringAnEventAreNotCalledAndAddedOnesWaitForTheNextEvent) {
    struct Remover : toolkit::WindowListener {
        WindowManager* manager = nullptr;
        toolkit::WindowListener* victim = nullptr;
        toolkit::WindowListener* newcomer = nullptr;
        void onWindowFocus() override {
            manager->removeListener(victim);
            manager->addListener(newcomer);
        }
    };
    EventLog newcomer;
    EventLog victim;
    Remover remover;
    remover.manager = &manager;
    remover.victim = &victim;
    remover.newcomer = &newcomer;
    manager.removeListener(&log);
    // The remover is registered ahead of the victim so that it runs first and can remove it before
    // its turn in the same event.
    manager.addListener(&remover);
    manager.addListener(&victim);

    host->raise(WindowEvent::focus);
    EXPECT_TRUE(victim.seen.empty());
    EXPECT_TRUE(newcomer.seen.empty());
    // The remover adds the newcomer a second time during this event, yet the newcomer is called
    // just once for it.
    host->raise(WindowEvent::focus);
    EXPECT_THAT(newcomer.seen, ElementsAre("focus"));
}

TEST_F(WindowManagerTest, UnmaximizeRestoresOnlyAMaximizedWindow) {
    manager.unmaximize();
    EXPECT_TRUE(host->calls.empty());
    // With echoing on, the host raises maximize itself, which is how the event reaches the log.
    host->echoEvents = true;
    manager.maximize();
    manager.unmaximize();
    EXPECT_THAT(host->calls, ElementsAre("maximize", "restore"));
    EXPECT_THAT(log.seen, ElementsAre("maximize"));
}

}  // namespace
