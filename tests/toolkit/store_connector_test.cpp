/*
 * Checks how a connector keeps a view in step with a store. A selector turns the state into a view
 * model, and a build callback receives that model once at connect and again when the clock is
 * flushed after a dispatch. By default a model equal to the last one is skipped, while the always
 * mode builds regardless. The fixture holds the store, the connector and the list of built models;
 * its tests connect first, then dispatch, flush and look at what was built.
 */
#include "toolkit/store/store_connector.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "tests/support/test_env.h"
#include "toolkit/store/reducer.h"
#include "toolkit/store/store.h"

using toolkit::StoreConnector;

namespace {

struct Player {
    std::string title;
    int positionMs = 0;
    bool playing = false;
};

struct SetTitle {
    std::string title;
    // The state comes in by value, so the edit lands on a copy and the returned copy is the next
    // state.
    static Player handler(Player s, const SetTitle& a) {
        s.title = a.title;
        return s;
    }
};

struct Tick {
    int ms;
    static Player handler(Player s, const Tick& a) {
        // Changes only the position, which the title bar's model leaves out, so a Tick is a store
        // change that view must not react to.
        s.positionMs += a.ms;
        return s;
    }
};

struct TogglePlay {
    static Player handler(Player s, const TogglePlay&) {
        s.playing = !s.playing;
        return s;
    }
};

using PlayerStore = toolkit::Store<Player>;

// What the title bar shows: it does not care about the position.
struct TitleBarVm {
    std::string title;
    bool playing;
    // The default mode needs this comparison to tell that two states look the same to the view.
    bool operator==(const TitleBarVm&) const = default;
};

TitleBarVm titleBar(const Player& p) {
    return {p.title, p.playing};
}

struct ConnectorTest : ::testing::Test {
    PlayerStore store{toolkit::typedReducers<Player, SetTitle, Tick, TogglePlay>(), Player{"a.mp4"}};
    // Declared before the connector, so it is destroyed after it and the build callback has a live
    // list for as long as the connector exists.
    std::vector<TitleBarVm> built;
    StoreConnector<TitleBarVm> connector{nullptr};

    void connect() {
        connector.connect(store, titleBar, [this](const TitleBarVm& vm) { built.push_back(vm); });
    }
};

TEST_F(ConnectorTest, BuildsOnceFromTheCurrentStateWhenConnected) {
    connect();
    ASSERT_EQ(built.size(), 1u);
    EXPECT_EQ(built[0], (TitleBarVm{"a.mp4", false}));
    EXPECT_EQ(connector.viewModel(), built[0]);
    // Connecting queues no second build: with nothing dispatched, the flush leaves the count at 1.
    testenv::clock().flush();
    EXPECT_EQ(connector.buildCount(), 1);
}

TEST_F(ConnectorTest, RebuildsOnlyWhenTheViewModelChanges) {
    connect();
    // A new position and a title set to its old value both select {"a.mp4", false} again, so
    // neither may cause a build.
    store.dispatch(Tick{500});
    store.dispatch(SetTitle{"a.mp4"});
    testenv::clock().flush();
    EXPECT_EQ(connector.buildCount(), 1) << "rebuilt for a change the view does not show";

    store.dispatch(TogglePlay{});
    EXPECT_EQ(connector.buildCount(), 1) << "rebuilt inside dispatch";
    testenv::clock().flush();
    ASSERT_EQ(built.size(), 2u);
    EXPECT_EQ(built[1], (TitleBarVm{"a.mp4", true}));

    // Two dispatches share one flush, yet only the title change alters the model, so the list
    // grows from 2 to 3 and not to 4.
    store.dispatch(SetTitle{"b.mp4"});
    store.dispatch(Tick{40});
    testenv::clock().flush();
    ASSERT_EQ(built.size(), 3u);
    EXPECT_EQ(built[2], (TitleBarVm{"b.mp4", true}));
}

// The second mode: the view reads more than its view model (the progress bar reads the
// players' position at each build), so every store change rebuilds it.
TEST_F(ConnectorTest, InTheAlwaysModeEveryStoreChangeRebuilds) {
    connector.connect(
        store, titleBar, [this](const TitleBarVm& vm) { built.push_back(vm); }, toolkit::Rebuild::always);
    store.dispatch(Tick{500});
    testenv::clock().flush();
    store.dispatch(Tick{500});
    testenv::clock().flush();
    store.dispatch(TogglePlay{});
    testenv::clock().flush();
    // One build at connect and one for each of the three dispatches; the first Tick gives a model
    // equal to the one before it.
    ASSERT_EQ(built.size(), 4u);
    EXPECT_EQ(built[1], built[0]);
    EXPECT_EQ(built[3], (TitleBarVm{"a.mp4", true}));
}

// A view model without == can only be rebuilt at every change.
TEST_F(ConnectorTest, AViewModelThatCannotBeComparedIsRebuiltEveryTime) {
    struct Position {
        int ms;
    };
    StoreConnector<Position> positions{nullptr};
    std::vector<int> seen;
    positions.connect(
        store, [](const Player& p) { return Position{p.positionMs}; },
        [&](const Position& p) { seen.push_back(p.ms); }, toolkit::Rebuild::always);
    store.dispatch(SetTitle{"b.mp4"});
    store.dispatch(Tick{40});
    testenv::clock().flush();
    // 0 at connect, 0 after the title change, 40 after the tick: two dispatches before one flush
    // still give two builds, each from its own state.
    EXPECT_EQ(seen, (std::vector<int>{0, 0, 40}));
}

TEST_F(ConnectorTest, StopsFollowingWhenDisconnected) {
    connect();
    connector.disconnect();
    store.dispatch(TogglePlay{});
    testenv::clock().flush();
    EXPECT_EQ(connector.buildCount(), 1);
}

// A view closed between a dispatch and its notification is not rebuilt.
TEST_F(ConnectorTest, ConnectorGoneBeforeTheNotification) {
    int builds = 0;
    // This constructor connects at once, so builds is already 1 before the dispatch below.
    auto local = std::make_unique<StoreConnector<TitleBarVm>>(nullptr, store, titleBar,
                                                              [&](const TitleBarVm&) { ++builds; });
    store.dispatch(TogglePlay{});
    local.reset();
    testenv::clock().flush();
    EXPECT_EQ(builds, 1) << "only the first build, from the state at connect";
}

// The store's listener refers to the connector itself: a moved connector would leave
// it pointing at the old object.
static_assert(!std::is_move_constructible_v<StoreConnector<TitleBarVm>>);
static_assert(!std::is_move_assignable_v<StoreConnector<TitleBarVm>>);

}  // namespace
