/*
 * Checks the path of an action through a store: the middleware in the order given, then the
 * reducer, then the listeners. The state has changed by the time dispatch returns, but listeners
 * hear of it only when the clock is flushed. A callable given to dispatch is a thunk: it gets the
 * store, skips middleware and reducer, and its result goes back to the caller. The Counter state
 * logs the handlers that ran, so tests can check their order as well as the value. Later tests
 * cover failures, combined reducers and objects that end before work still waiting on them.
 */
#include "toolkit/store/store.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/probe.h"
#include "tests/support/test_env.h"
#include "tests/support/wait_for.h"
#include "toolkit/store/reducer.h"
#include "toolkit/time/clock.h"

using toolkit::ActionRef;
using toolkit::Middleware;
using toolkit::SliceReducer;
using toolkit::Store;
using toolkit::Task;

namespace {

struct Counter {
    int value = 0;
    // One entry for each handler that ran, so a test can tell in which order the value was
    // reached.
    std::vector<std::string> log;
    bool operator==(const Counter&) const = default;
};

struct Add {
    int by;
    static Counter handler(const Counter& s, const Add& a) {
        // Edits a copy, since the state passed in is still the store's current one until the
        // reducer returns.
        auto next = s;
        next.value += a.by;
        next.log.push_back("add " + std::to_string(a.by));
        return next;
    }
};

struct Times {
    int by;
    static Counter handler(const Counter& s, const Times& a) {
        auto next = s;
        next.value *= a.by;
        next.log.push_back("times " + std::to_string(a.by));
        return next;
    }
};

struct Explode {
    // Throws before there is a next state to return, so the store has nothing to put in place of
    // the old one.
    static Counter handler(const Counter&, const Explode&) { throw std::runtime_error("reducer failed"); }
};

struct Nothing {};  // no reducer handles it

using CounterStore = Store<Counter>;

SliceReducer<Counter> counterReducer() {
    // Nothing is left out on purpose: an action without a handler gives back an equal state.
    return toolkit::typedReducers<Counter, Add, Times, Explode>();
}

std::string actionName(const ActionRef& a) {
    if (a.is<Add>()) return "Add";
    if (a.is<Times>()) return "Times";
    if (a.is<Explode>()) return "Explode";
    if (a.is<Nothing>()) return "Nothing";
    return "?";
}

// A middleware that writes what it sees, before and after passing it on.
Middleware<Counter> recording(std::shared_ptr<std::vector<std::string>> log, std::string name) {
    // The log pointer is captured by value, so the closure kept in the store and the test share
    // one vector. The "done" line is written after next returns, when everything further in has
    // finished.
    return [log, name](CounterStore&, const ActionRef& a, const std::function<void(const ActionRef&)>& next) {
        log->push_back(name + " " + actionName(a));
        next(a);
        log->push_back(name + " done");
    };
}

// Every state the store announced, in order.
struct Heard {
    // The listener below captures this, so a Heard must stay where it was built while it is
    // subscribed.
    std::vector<Counter> states;
    toolkit::Subscription sub;
    explicit Heard(CounterStore& store)
        : sub(store.onChange([this](const Counter& s) { states.push_back(s); })) {}
};

TEST(Store, PlainActionChangesStateBeforeDispatchReturnsAndNotifiesOnceAfterwards) {
    CounterStore store(counterReducer(), Counter{});
    Heard heard(store);

    store.dispatch(Add{2});
    EXPECT_EQ(store.state().value, 2);
    EXPECT_TRUE(heard.states.empty()) << "listeners ran inside dispatch";

    testenv::clock().flush();
    ASSERT_EQ(heard.states.size(), 1u);
    EXPECT_EQ(heard.states[0].value, 2);
    // A second flush finds nothing left to deliver: one dispatch is one notification.
    testenv::clock().flush();
    EXPECT_EQ(heard.states.size(), 1u);
}

TEST(Store, EachDispatchIsAnnouncedWithItsOwnStateEvenWhenNothingChanged) {
    CounterStore store(counterReducer(), Counter{});
    Heard heard(store);
    // All three are dispatched before the flush, and the listener still gets 1, 1 and 1 * 5 = 5.
    // If it were handed the state current at delivery, it would hear 5 three times.
    store.dispatch(Add{1});
    store.dispatch(Nothing{});
    store.dispatch(Times{5});
    testenv::clock().flush();
    ASSERT_EQ(heard.states.size(), 3u);
    EXPECT_EQ(heard.states[0].value, 1);
    EXPECT_EQ(heard.states[1], heard.states[0]) << "an unchanged state is still announced";
    EXPECT_EQ(heard.states[2].value, 5);
}

TEST(Store, ThunkResultIsWhatDispatchReturnsAndItBypassesMiddlewareAndReducer) {
    auto log = std::make_shared<std::vector<std::string>>();
    int reducerCalls = 0;
    CounterStore store(
        [&](const Counter& s, const ActionRef& a) {
            // Counts what reaches the reducer, so a thunk that went through it would show up as an
            // extra call.
            ++reducerCalls;
            return counterReducer()(s, a);
        },
        Counter{}, {recording(log, "mw")});

    auto task = store.dispatch([](CounterStore& s) -> Task<int> {
        // The inner dispatch carries a plain action, so it takes the full path and has changed the
        // state before the next line reads it: 3, then 3 * 10 = 30.
        s.dispatch(Add{3});
        co_return s.state().value * 10;
    });
    EXPECT_EQ(testenv::waitFor(std::move(task)), 30);
    EXPECT_EQ(*log, (std::vector<std::string>{"mw Add", "mw done"})) << "only the plain action went through";
    EXPECT_EQ(reducerCalls, 1);

    // A plain callable thunk works too: its return value comes straight back.
    const std::string direct =
        store.dispatch([](CounterStore& s) { return std::to_string(s.state().value); });
    EXPECT_EQ(direct, "3");
    EXPECT_EQ(reducerCalls, 1);
}

struct Services {
    std::string userName;
};

TEST(Store, ThunkReceivesTheExtraArgument) {
    using ServiceStore = Store<Counter, Services>;
    // The empty braces stand for no middleware; the last argument is the one handed to thunks as
    // their second parameter.
    ServiceStore store(counterReducer(), Counter{}, {}, Services{"mia"});
    auto task = store.dispatch([](ServiceStore& s, Services& services) -> Task<std::string> {
        // "mia" has three letters, so the state becomes 3, which shows that the thunk got the real
        // Services.
        s.dispatch(Add{static_cast<int>(services.userName.size())});
        co_return std::string(services.userName);  // QCoro moves from a co_returned lvalue
    });
    EXPECT_EQ(testenv::waitFor(std::move(task)), "mia");
    EXPECT_EQ(store.state().value, 3);
    // The thunk returned a copy of the name, so the store's own Services still holds it.
    EXPECT_EQ(store.extra().userName, "mia");
}

TEST(Store, MiddlewareRunsInOrderAroundTheReducer) {
    auto log = std::make_shared<std::vector<std::string>>();
    CounterStore store(
        [log](const Counter& s, const ActionRef& a) {
            log->push_back("reducer");
            return counterReducer()(s, a);
        },
        Counter{}, {recording(log, "first"), recording(log, "second")});
    // The calls nest: the first middleware is entered first and finishes last, with the reducer in
    // the middle.
    store.dispatch(Add{1});
    EXPECT_EQ(*log,
              (std::vector<std::string>{"first Add", "second Add", "reducer", "second done", "first done"}));
}

TEST(Store, MiddlewareThatDoesNotCallNextStopsTheAction) {
    auto log = std::make_shared<std::vector<std::string>>();
    Middleware<Counter> gate = [log](CounterStore&, const ActionRef& a, const auto& next) {
        // Returning without calling next ends the action here, so the recording middleware behind
        // the gate logs nothing and the reducer does not run.
        if (a.is<Times>()) {
            log->push_back("blocked");
            return;
        }
        next(a);
    };
    CounterStore store(counterReducer(), Counter{1}, {gate, recording(log, "after")});
    Heard heard(store);

    store.dispatch(Times{9});
    testenv::clock().flush();
    // The value would be 1 * 9 = 9 had the action gone through; the listener hears nothing either,
    // since nothing was reduced.
    EXPECT_EQ(store.state().value, 1);
    EXPECT_TRUE(heard.states.empty());
    EXPECT_EQ(*log, std::vector<std::string>{"blocked"});
}

TEST(Store, MiddlewareMayHandOnADifferentAction) {
    Middleware<Counter> doubler = [](CounterStore&, const ActionRef& a, const auto& next) {
        // The cast gives null for an action of another type, and those are passed on unchanged
        // below.
        if (const auto* add = a.as<Add>()) {
            // The reducer sees this new action in place of the dispatched one, so Add{4} arrives
            // as Add{8}.
            next(Add{add->by * 2});
            return;
        }
        next(a);
    };
    CounterStore store(counterReducer(), Counter{}, {doubler});
    store.dispatch(Add{4});
    EXPECT_EQ(store.state().value, 8);
}

TEST(Store, FailingReducerLeavesTheStateAndReachesTheCaller) {
    CounterStore store(counterReducer(), Counter{});
    store.dispatch(Add{2});
    // Delivers the notice of Add{2} before the listener subscribes, so that the empty list checked
    // below speaks of the failed action alone.
    testenv::clock().flush();
    Heard heard(store);

    EXPECT_THROW(store.dispatch(Explode{}), std::runtime_error);
    EXPECT_EQ(store.state().value, 2);
    EXPECT_EQ(store.state().log, std::vector<std::string>{"add 2"});
    testenv::clock().flush();
    EXPECT_TRUE(heard.states.empty()) << "a failed action was announced";

    // The store goes on working after the throw, from the last good state: 2 + 1 = 3.
    store.dispatch(Add{1});
    EXPECT_EQ(store.state().value, 3);
}

TEST(SliceReducer, HandlersOfOneActionApplyInTheOrderGiven) {
    // The second handler sees what the first produced.
    auto reducer = SliceReducer<Counter>()
                       .on<Add>([](const Counter& s, const Add& a) {
                           auto n = s;
                           n.value = n.value * 10 + a.by;
                           n.log.push_back("first");
                           return n;
                       })
                       .on<Times>()
                       .on<Add>([](const Counter& s, const Add&) {
                           auto n = s;
                           n.value += 1;
                           n.log.push_back("second");
                           return n;
                       });
    CounterStore store(reducer, Counter{2});
    store.dispatch(Add{3});
    // The first handler gives 2 * 10 + 3 = 23 and the second adds 1. In the opposite order the
    // result would be (2 + 1) * 10 + 3 = 33.
    EXPECT_EQ(store.state().value, 24);
    EXPECT_EQ(store.state().log, (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(reducer.handles(Add{0}));
    EXPECT_FALSE(reducer.handles(Nothing{}));
}

// Two slices of one window state, both interested in the same action.
struct Window {
    Counter player;
    Counter panel;
};

TEST(SliceReducer, ActionHandledByTwoSlicesChangesBoth) {
    auto player = toolkit::typedReducers<Counter, Add>();
    auto panel = toolkit::typedReducers<Counter, Times, Add>();
    Store<Window> store(
        [player, panel](const Window& w, const ActionRef& a) {
            // Both slices get the same action, each with its own part of the old window, and the
            // new window is put together from the two results.
            return Window{player(w.player, a), panel(w.panel, a)};
        },
        Window{Counter{1}, Counter{5}});
    store.dispatch(Add{2});
    store.dispatch(Times{3});
    // The player has no handler for Times and stays at 1 + 2 = 3, while the panel goes to (5 + 2)
    // * 3 = 21.
    EXPECT_EQ(store.state().player.value, 3);
    EXPECT_EQ(store.state().player.log, std::vector<std::string>{"add 2"});
    EXPECT_EQ(store.state().panel.value, 21);
    EXPECT_EQ(store.state().panel.log, (std::vector<std::string>{"add 2", "times 3"}));
}

TEST(Store, ListenerMayDispatchAgain) {
    CounterStore store(counterReducer(), Counter{});
    std::vector<int> seen;
    auto sub = store.onChange([&](const Counter& s) {
        seen.push_back(s.value);
        // The limit ends the chain, as each dispatch here calls this listener again. The notices
        // caused during a flush are delivered by that same flush, so one is enough to see 1, 2 and
        // 3.
        if (s.value < 3) store.dispatch(Add{1});
    });
    store.dispatch(Add{1});
    testenv::clock().flush();
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
}

TEST(Store, StoreGoneBeforeItsNotificationIsDelivered) {
    std::vector<int> seen;
    // Declared outside the block so that the subscription outlives the store it came from.
    toolkit::Subscription sub;
    {
        CounterStore store(counterReducer(), Counter{});
        sub = store.onChange([&](const Counter& s) { seen.push_back(s.value); });
        // The notice is still waiting when the store is destroyed at the closing brace, and the
        // flush below must then drop it.
        store.dispatch(Add{1});
    }
    testenv::clock().flush();
    EXPECT_TRUE(seen.empty());
    // Cancelling has to work even though the store is gone.
    sub.cancel();
}

// A thunk is often written inline and its task awaited later: the store must keep
// the closure, whose captures the coroutine reads after each suspension.
TEST(Store, ThunkCapturesLiveUntilItsTaskEndsEvenWhenAwaitedLater) {
    CounterStore store(counterReducer(), Counter{});
    auto task = store.dispatch(
        [by = std::vector<int>(64, 7), label = std::string(100, 'x')](CounterStore& s) -> Task<std::string> {
            // The closure written in the call was a temporary, gone from the caller's side by the
            // time this wait ends. The lines below still read its captures, so they work only if
            // the store has kept the closure.
            co_await toolkit::delay(10);
            s.dispatch(Add{by[63]});
            co_return label.substr(0, 3);
        });
    auto out = probe::observe(std::move(task));
    // Ends the wait of 10 ms; the coroutine then adds the last of the 64 sevens and returns the
    // first three letters of its label.
    testenv::clock().advance(10);
    ASSERT_TRUE(out->succeeded());
    EXPECT_EQ(*out->value, "xxx");
    EXPECT_EQ(store.state().value, 7);
}

// A middleware may hold an action back (a debounce, a wait for a reply) and pass it on
// after the dispatch that carried it has returned.
TEST(Store, MiddlewareMayPassAnActionOnAfterTheDispatchReturned) {
    std::vector<std::function<void()>> heldBack;
    Middleware<Counter> deferring = [&](CounterStore&, const ActionRef& a, toolkit::NextDispatcher next) {
        // Holds copies of the action and of next, because references to them would dangle once
        // dispatch has returned. The copied ActionRef must carry the action itself, as the
        // dispatched temporaries are gone before the release.
        heldBack.push_back([a, next] { next(a); });
    };
    CounterStore store(counterReducer(), Counter{}, {deferring});
    // The string has nine characters, so the action adds 42.
    store.dispatch(Add{std::string("forty-two").size() == 9 ? 42 : 0});
    { store.dispatch(Times{2}); }
    EXPECT_EQ(store.state().value, 0);

    // Released in the order they were held back, which gives (0 + 42) * 2 = 84; the other order
    // would give 42.
    for (auto& release : heldBack) release();
    EXPECT_EQ(store.state().value, 84);
    EXPECT_EQ(store.state().log, (std::vector<std::string>{"add 42", "times 2"}));
}

}  // namespace
