/*
 * Dispatches the window thunks to the shared store, waits for them to finish, and then checks the
 * host window, the window service, the sent reports and the store's slices against each other. The
 * fixture writes a starting point directly into the store, the service and the host, and a test
 * then runs one or more thunks from there. Store, service and UiState are reached through global
 * accessors and keep their values between the cases of a table, so a case must set whatever it
 * depends on.
 */
#include "pelk_video_paly/store/window_thunks.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "pelk_video_paly/biz/common/ui_state.h"
#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/utils/window_service.h"
#include "tests/pelk_video_paly/support/window_env.h"
#include "tests/support/test_env.h"
#include "tests/support/wait_for.h"
#include "toolkit/async/event_loop.h"

using pelk::PanelState;
using pelk::store;
using pelk::SubPanelState;
using pelk::UpdateWindowStateAction;
using pelk::windowService;
using pelk::WindowStyle;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using toolkit::Json;

namespace {

class WindowThunks : public ::testing::Test {
protected:
    // Writes the fields directly instead of dispatching, so no thunk reacts to the preparation.
    // Only style and sub-panel are set in the window slice: the tab, the pin and the rest stay as
    // the previous case left them.
    void startIn(WindowStyle style, SubPanelState sub, int screenWidth, QSize window,
                 bool fullScreen = false) {
        store().mutableState().window.style = style;
        store().mutableState().window.subPanelState = sub;
        windowService().screenSize = QSize(screenWidth, 900);
        // Service and host get the same size, so a later change can be checked in both against one
        // number.
        windowService().windowSize = window;
        // The position is deliberately not the origin, so a resize that moved the window would
        // show.
        env.host->rect = QRect(QPoint(10, 20), window);
        env.host->fullScreen = fullScreen;
    }
    // Waits for the dispatched task to end, so a test can read the results on its next line.
    void run(UpdateWindowStateAction update) {
        testenv::waitFor(store().dispatch(pelk::updateWindowState(update)));
    }
    bool resized() {
        // The recorded calls are texts that begin with the name of the call, so a prefix is enough
        // whatever the bounds were.
        for (const auto& c : env.host->calls) {
            if (c.starts_with("setBounds")) return true;
        }
        return false;
    }

    testenv::WindowEnv env;
};

// How wide the window ends after a change of the side panel or its sub-panel.
TEST_F(WindowThunks, ThePanelWidensTheWindowByTheScreenRuleAndNeverShrinksIt) {
    struct Case {
        const char* name;
        WindowStyle from;
        SubPanelState subBefore;
        int screenWidth;
        int windowWidth;
        UpdateWindowStateAction update;
        bool fullScreen;
        int widthAfter;
    };
    // With the note open, the target width depends on the screen: 1360 on a 1440 screen, 1315 on
    // 1360 and 1340, and 1200 on 1300. A screen of exactly 1360 is therefore already too narrow
    // for the widest target. Without a sub-panel the target is 1200, and a window of 1300 keeps
    // its width because a smaller target is ignored.
    const std::vector<Case> cases = {
        {"note open, 1440 screen",
         WindowStyle::normal,
         SubPanelState::note,
         1440,
         1200,
         {.style = WindowStyle::panel},
         false,
         1360},
        {"no sub-panel widens to the panel default",
         WindowStyle::normal,
         SubPanelState::none,
         1440,
         1000,
         {.style = WindowStyle::panel},
         false,
         1200},
        {"a wide window stays",
         WindowStyle::normal,
         SubPanelState::none,
         1440,
         1300,
         {.style = WindowStyle::panel},
         false,
         1300},
        {"panel and note at once",
         WindowStyle::normal,
         SubPanelState::none,
         1440,
         1000,
         {.style = WindowStyle::panel, .subPanelState = SubPanelState::note},
         false,
         1360},
        {"screen exactly 1360",
         WindowStyle::normal,
         SubPanelState::none,
         1360,
         1000,
         {.style = WindowStyle::panel, .subPanelState = SubPanelState::note},
         false,
         1315},
        {"narrow screen",
         WindowStyle::normal,
         SubPanelState::none,
         1300,
         1000,
         {.style = WindowStyle::panel, .subPanelState = SubPanelState::note},
         false,
         1200},
        {"note without a style change",
         WindowStyle::normal,
         SubPanelState::none,
         1340,
         1000,
         {.subPanelState = SubPanelState::note},
         false,
         1315},
        {"closing the note never resizes",
         WindowStyle::panel,
         SubPanelState::note,
         1440,
         1000,
         {.subPanelState = SubPanelState::none},
         false,
         1000},
        {"full screen keeps its size",
         WindowStyle::normal,
         SubPanelState::note,
         1440,
         1000,
         {.style = WindowStyle::panel},
         true,
         1000},
        {"note in full screen",
         WindowStyle::normal,
         SubPanelState::none,
         1440,
         1000,
         {.subPanelState = SubPanelState::note},
         true,
         1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startIn(c.from, c.subBefore, c.screenWidth, QSize(c.windowWidth, 700), c.fullScreen);
        // Empties the record first, so that resized() judges this case alone and not a resize from
        // an earlier one.
        env.host->takeCalls();
        run(c.update);
        // Only the width may differ: position 10, 20 and height 700 must be kept.
        EXPECT_EQ(env.host->rect, QRect(10, 20, c.widthAfter, 700));
        // When the width stays the same, there must be no setBounds call at all, not even one with
        // equal bounds.
        EXPECT_EQ(resized(), c.widthAfter != c.windowWidth);
        EXPECT_EQ(windowService().width(), c.widthAfter);
        const auto& window = store().state().window;
        // The slice takes the new style and sub-panel even where the size is held back, as in full
        // screen. Fields the update leaves out fall back to the starting values.
        EXPECT_EQ(window.style, c.update.style.value_or(c.from));
        EXPECT_EQ(window.subPanelState, c.update.subPanelState.value_or(c.subBefore));
    }
}

TEST_F(WindowThunks, EnteringAndLeavingThePanelSetTheStyleMinimumSizeAndReportTheClose) {
    // At 1300 the window is already wider than the panel needs, so the minimum size is the point
    // of interest here.
    startIn(WindowStyle::normal, SubPanelState::none, 1440, QSize(1300, 700));
    run({.style = WindowStyle::panel});
    EXPECT_EQ(env.host->minSize, QSize(1200, 678));
    // Opening the panel sends no report; only closing it does.
    EXPECT_THAT(env.requests("fact.exposure"), IsEmpty());

    run({.style = WindowStyle::normal});
    EXPECT_EQ(env.host->minSize, QSize(640, 360));
    run({.style = WindowStyle::panel});
    // The tab changes in the same update that closes the panel, and the report names the new tab:
    // its status is "summary", while the first close has an empty one.
    run({.style = WindowStyle::normal, .panelState = PanelState::document});
    const auto reports = env.requests("fact.exposure");
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].dump(), Json({{"arg1", "panel_close"},
                                       {"data", {{"c", "function"}, {"d", "panel_tabbar"}, {"status", ""}}}})
                                     .dump());
    EXPECT_EQ(reports[1]["data"]["status"], "summary");
    // Leaving the panel stopped the tab timing.
    EXPECT_EQ(pelk::UiState::instance().documentOpenTime, -1);
}

TEST_F(WindowThunks, TheTabTimingHearsOfATabChangeOnlyWhereThePanelShows) {
    // Which tab's timing runs afterwards: 0 means never started.
    struct Case {
        const char* name;
        WindowStyle from;
        UpdateWindowStateAction update;
        bool documentTimed;
        bool courseTimed;
    };
    // A fresh window state shows the series tab, so the "same tab" case changes nothing and starts
    // no timing. In the last case the tab does change, but no panel is on screen to be timed.
    const std::vector<Case> cases = {
        {"tab change in the panel", WindowStyle::panel, {.panelState = PanelState::document}, true, false},
        {"opening the panel on another tab",
         WindowStyle::normal,
         {.style = WindowStyle::panel, .panelState = PanelState::course},
         false,
         true},
        {"same tab", WindowStyle::panel, {.panelState = PanelState::series}, false, false},
        {"tab change without the panel",
         WindowStyle::normal,
         {.panelState = PanelState::document},
         false,
         false},
    };
    // Moves the clock away from zero, since a timing started at 0 could not be told from one that
    // never started.
    testenv::clock().advance(1000);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both resets are needed, as startIn leaves the tab alone and the open times would carry
        // over from the case before. They come before startIn because clearing the window slice
        // would wipe the style it sets.
        store().mutableState().window = {};
        pelk::UiState::instance() = {};
        startIn(c.from, SubPanelState::none, 1440, QSize(1300, 700));
        run(c.update);
        EXPECT_EQ(pelk::UiState::instance().documentOpenTime > 0, c.documentTimed);
        EXPECT_EQ(pelk::UiState::instance().courseOpenTime > 0, c.courseTimed);
    }
}

TEST_F(WindowThunks, GoingBetweenNormalAndPipLeavesTheMinimumSizeAlone) {
    startIn(WindowStyle::normal, SubPanelState::none, 1440, QSize(1000, 700));
    // From here on the record must stay empty, which rules out a resize as well as a new minimum
    // size.
    env.host->takeCalls();
    run({.style = WindowStyle::pip});
    run({.style = WindowStyle::normal});
    EXPECT_THAT(env.host->calls, IsEmpty());
    EXPECT_EQ(store().state().window.style, WindowStyle::normal);
}

TEST_F(WindowThunks, FullScreenFoldsThePanelAndLeavingItRestoresTheStyleRemembered) {
    startIn(WindowStyle::panel, SubPanelState::none, 1440, QSize(1300, 700));
    // Entering folds the panel to the normal style, but the style from before is remembered for
    // the way back.
    testenv::waitFor(store().dispatch(pelk::changeFullScreen(true)));
    EXPECT_TRUE(env.host->fullScreen);
    EXPECT_EQ(store().state().window.style, WindowStyle::normal);
    EXPECT_TRUE(store().state().video.isFullScreen);

    // Without an argument the thunk switches to the opposite of the current mode, which here means
    // leaving full screen.
    testenv::waitFor(store().dispatch(pelk::changeFullScreen()));
    EXPECT_FALSE(env.host->fullScreen);
    EXPECT_EQ(store().state().window.style, WindowStyle::panel);
    EXPECT_THAT(env.hooks->calls, Contains("enterPlayerFullScreen keep"));
    EXPECT_THAT(env.hooks->calls, Contains("exitPlayerFullScreen"));
}

TEST_F(WindowThunks, LeavingAFullScreenEnteredElsewhereRestoresNothing) {
    // Full screen is set on the host directly, so no thunk had a chance to remember a style.
    // Leaving must then keep picture-in-picture and not apply some default.
    startIn(WindowStyle::pip, SubPanelState::none, 1440, QSize(448, 252), true);
    testenv::waitFor(store().dispatch(pelk::changeFullScreen()));
    EXPECT_FALSE(env.host->fullScreen);
    EXPECT_EQ(store().state().window.style, WindowStyle::pip);
}

TEST_F(WindowThunks, FoldPanelTogglesThePanelOutsidePictureInPicture) {
    const std::vector<std::pair<WindowStyle, WindowStyle>> cases = {
        {WindowStyle::normal, WindowStyle::panel},
        {WindowStyle::panel, WindowStyle::normal},
        {WindowStyle::pip, WindowStyle::pip},
    };
    for (const auto& [from, to] : cases) {
        // Each pair gets its own start, otherwise the second would begin from the result of the
        // first toggle.
        startIn(from, SubPanelState::none, 1440, QSize(1300, 700));
        testenv::waitFor(store().dispatch(pelk::foldPanel()));
        EXPECT_EQ(store().state().window.style, to);
    }
}

TEST_F(WindowThunks, PinningSetsTheNativeFlagThenTheSlice) {
    testenv::waitFor(store().dispatch(pelk::pinTop(true)));
    EXPECT_TRUE(env.host->onTop);
    EXPECT_TRUE(windowService().lastPinTop);
    // The host flag and lastPinTop are already set when the task ends, but isPin is read only
    // after the posted work has run.
    toolkit::drainPosted();
    EXPECT_TRUE(store().state().window.isPin);
}

TEST_F(WindowThunks, MaximizeLeavesTheSliceToTheWindowsEventAndExitStartsTheClose) {
    testenv::waitFor(store().dispatch(pelk::maximize(true)));
    EXPECT_TRUE(env.host->maximized);
    // The thunk asks the host to maximize and notes the click, but does not write isMaximize
    // itself. Setting it in the thunk as well would give the field two writers.
    EXPECT_FALSE(store().state().window.isMaximize);
    EXPECT_TRUE(windowService().isClickMaximize);

    testenv::waitFor(store().dispatch(pelk::exitApp()));
    // The close is checked after the posted work has run, because the end of the task alone does
    // not promise it.
    toolkit::drainPosted();
    EXPECT_TRUE(env.host->closed);
}

}  // namespace
