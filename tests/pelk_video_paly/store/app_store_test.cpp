/*
 * Checks the application store from dispatch to listener. A plain action changes the state before
 * dispatch returns, while listeners are called later, when the test clock is flushed. A function
 * passed to dispatch is run with the store, and its task is handed back to the caller. The root
 * reducer is also called directly, to show that one slice can change without touching the others.
 */
#include "pelk_video_paly/store/app_store.h"

#include <gtest/gtest.h>

#include "pelk_video_paly/biz/subtitle/video_subtitle_actions.h"
#include "pelk_video_paly/store/app_reducer.h"
#include "pelk_video_paly/store/video_actions.h"
#include "tests/support/test_env.h"
#include "tests/support/wait_for.h"

using pelk::store;

namespace {

// An action that no slice handles.
struct NobodysAction {};

}  // namespace

TEST(AppStore, StartsFromEveryInitialState) {
    const auto& s = store().state();
    EXPECT_EQ(s, pelk::AppState::initialState());
    EXPECT_EQ(s.video.volume, 40.0);
    EXPECT_TRUE(s.video.isPlaying);
    EXPECT_EQ(s.window.panelState, pelk::PanelState::series);
    EXPECT_EQ(s.audio.audioMode, "normal");
    EXPECT_TRUE(s.user.isLogin);
    EXPECT_EQ(s.videoSubtitleState.subtitleIndex, -1);
}

TEST(AppStore, PlainActionUpdatesBeforeDispatchReturnsAndNotifiesOnceAfter) {
    std::vector<bool> seen;
    auto sub = store().onChange([&](const pelk::AppState& s) { seen.push_back(s.video.hoverOff); });
    store().dispatch(pelk::ToolbarShowAction{true});
    EXPECT_TRUE(store().state().video.hoverOff);
    EXPECT_TRUE(seen.empty()) << "listeners must not be called inside dispatch";
    testenv::clock().flush();
    EXPECT_EQ(seen, std::vector<bool>{true});
}

TEST(AppStore, AnUnhandledActionStillMakesOneNotificationWithEqualSlices) {
    int notified = 0;
    auto sub = store().onChange([&](const pelk::AppState&) { ++notified; });
    // This is a copy, not a reference into the store, so the later comparison is made against the
    // state as it was before the dispatch.
    const auto before = store().state();
    store().dispatch(NobodysAction{});
    testenv::clock().flush();
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(store().state(), before);
}

TEST(AppStore, ThunkResultIsWhatDispatchReturnsAndReachesNoReducer) {
    int notified = 0;
    auto sub = store().onChange([&](const pelk::AppState&) { ++notified; });
    // The outer dispatch makes no notification of its own. The single one counted below comes from
    // the volume action inside, and the 42 travels back through the task.
    auto result = store().dispatch([](pelk::AppStore& s) -> toolkit::Task<int> {
        s.dispatch(pelk::UpdateVideoStateAction{.volume = 80.0});
        co_return 42;
    });
    EXPECT_EQ(testenv::waitFor(std::move(result)), 42);
    testenv::clock().flush();
    EXPECT_EQ(store().state().video.volume, 80.0);
    EXPECT_EQ(notified, 1) << "only the inner plain action changes state";
}

TEST(AppStore, ThunkFailureSurfacesThroughItsCompletion) {
    auto result = store().dispatch([](pelk::AppStore&) -> toolkit::Task<void> {
        throw std::runtime_error("thunk failed");
        // The unreachable co_return makes the lambda a coroutine. Without it the exception would
        // leave the call directly instead of being stored in the task.
        co_return;
    });
    EXPECT_THROW(testenv::waitFor(std::move(result)), std::runtime_error);
}

TEST(AppStoreRootReducer, EverySliceReducerSeesEveryActionAndKeepsTheOtherSlices) {
    auto state = pelk::AppState::initialState();
    state.video.hoverOff = true;
    state.videoSubtitleState.subtitleIndex = 3;
    const auto next = pelk::appReducer(state, toolkit::ActionRef(pelk::ToolbarShowAction{false}));
    EXPECT_FALSE(next.video.hoverOff);
    EXPECT_EQ(next.videoSubtitleState.subtitleIndex, 3);
    // Both calls start from the same input, which the first one left unchanged, so hoverOff is
    // still true here although the first result has it false.
    const auto reset = pelk::appReducer(state, toolkit::ActionRef(pelk::ResetSubtitleDataAction{}));
    EXPECT_EQ(reset.videoSubtitleState.subtitleIndex, -1);
    EXPECT_TRUE(reset.video.hoverOff);
}
