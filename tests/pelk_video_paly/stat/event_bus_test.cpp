/*
 * Exercises the shared bus, where callbacks are registered under a name and emit runs them, by
 * letting each callback append a letter or a count to a local variable and then comparing the
 * result. Later registrations run before earlier ones, so the expected strings read backwards.
 * Plain callbacks finish or throw inside emit, while coroutine callbacks run there up to their
 * first wait and continue when a completer or the test clock wakes them. Failures after that wait
 * are collected by the test environment instead of reaching the emitter.
 */
#include "pelk_video_paly/stat/event_bus.h"

#include <gtest/gtest.h>

#include "tests/support/test_env.h"
#include "toolkit/async/completer.h"
#include "toolkit/core/singletons.h"
#include "toolkit/time/clock.h"

using pelk::eventBus;

TEST(EventBus, CallsTheLastRegisteredFirst) {
    std::string order;
    eventBus().on("e", pelk::EventBus::Callback([&](const std::any&) { order += "A"; }));
    eventBus().on("e", pelk::EventBus::Callback([&](const std::any&) { order += "B"; }));
    eventBus().on("e", pelk::EventBus::Callback([&](const std::any&) { order += "C"; }));
    eventBus().emit("e");
    EXPECT_EQ(order, "CBA");
}

TEST(EventBus, OffDropsEveryCallbackOfTheNameOnly) {
    std::string order;
    eventBus().on("e", pelk::EventBus::Callback([&](const std::any&) { order += "old"; }));
    eventBus().on("other", pelk::EventBus::Callback([&](const std::any&) { order += "other"; }));
    eventBus().off("e");
    // Nothing is registered under "e" at this point, so this emission adds no text, and "old"
    // would show up in the result if off had missed it.
    eventBus().emit("e");
    eventBus().on("e", pelk::EventBus::Callback([&](const std::any&) { order += "new"; }));
    eventBus().emit("e");
    eventBus().emit("other");
    EXPECT_EQ(order, "newother");
}

TEST(EventBus, PassesTheArgumentOrNothing) {
    std::vector<bool> hadValue;
    std::string text;
    // An emission without an argument still hands the callback a std::any, an empty one, so
    // has_value must be checked before the cast.
    eventBus().on("e", pelk::EventBus::Callback([&](const std::any& a) {
                      hadValue.push_back(a.has_value());
                      if (a.has_value()) text = std::any_cast<std::string>(a);
                  }));
    eventBus().emit("e");
    eventBus().emit("e", std::string("x"));
    EXPECT_EQ(hadValue, (std::vector<bool>{false, true}));
    EXPECT_EQ(text, "x");
    eventBus().emit("nobody-listens");
}

TEST(EventBus, ACallbackKeepsItsOwnStateFromOneEmissionToTheNext) {
    std::vector<int> calls;
    // The counter lives inside the closure, so it reaches 2 only if both emissions call the same
    // stored object. A copy made for each emission would record 1 twice.
    eventBus().on("e", pelk::EventBus::Callback(
                           [&calls, count = 0](const std::any&) mutable { calls.push_back(++count); }));
    eventBus().emit("e");
    eventBus().emit("e");
    EXPECT_EQ(calls, (std::vector<int>{1, 2})) << "each emission ran a fresh copy of the callback";
}

TEST(EventBus, CallbacksAddedOrDroppedDuringAnEmissionDoNotChangeIt) {
    std::string order;
    eventBus().on("e", pelk::EventBus::Callback([&](const std::any&) { order += "A"; }));
    eventBus().on("e", pelk::EventBus::Callback([&](const std::any&) {
                      order += "B";
                      // B runs first and removes A, itself and everything else under "e", yet A
                      // still runs because the emission under way keeps its set of callbacks. The
                      // "late" callback waits for the second emit, which finds it alone.
                      eventBus().off("e");
                      eventBus().on("e", pelk::EventBus::Callback([&](const std::any&) { order += "late"; }));
                  }));
    eventBus().emit("e");
    EXPECT_EQ(order, "BA");
    eventBus().emit("e");
    EXPECT_EQ(order, "BAlate");
}

TEST(EventBus, ASynchronousFailureStopsTheEmissionAndReachesTheEmitter) {
    std::string order;
    eventBus().on("e", pelk::EventBus::Callback([&](const std::any&) { order += "A"; }));
    eventBus().on("e", pelk::EventBus::Callback([&](const std::any&) { throw std::runtime_error("boom"); }));
    EXPECT_THROW(eventBus().emit("e"), std::runtime_error);
    // The throwing callback was registered last and runs first, so A is never reached and the
    // string stays empty.
    EXPECT_EQ(order, "");
}

TEST(EventBus, AnAsynchronousCallbackRunsToItsFirstWaitAndItsFailureStopsNothing) {
    std::string order;
    toolkit::Completer<void> gate;
    eventBus().on("e", pelk::EventBus::Callback([&](const std::any&) { order += "A"; }));
    // The argument is taken by value, so the coroutine frame holds its own copy and doesn't depend
    // on the emitter's object after the wait.
    eventBus().on("e", pelk::EventBus::AsyncCallback([&order, gate](std::any) -> toolkit::Task<void> {
                      order += "B1";
                      co_await gate.future();
                      order += "B2";
                      throw std::runtime_error("late failure");
                  }));
    eventBus().emit("e");
    EXPECT_EQ(order, "B1A");
    gate.complete();
    // Completing the gate is followed by a flush, after which the rest of the coroutine has run
    // and its exception has been recorded.
    testenv::clock().flush();
    EXPECT_EQ(order, "B1AB2");
    EXPECT_EQ(testenv::takeUncaughtErrors(), std::vector<std::string>{"late failure"});
}

TEST(EventBus, APlainCoroutineLambdaIsTakenAsAsynchronous) {
    std::string order;
    eventBus().on("e", [&order](const std::any&) -> toolkit::Task<void> {
        order += "async";
        co_await toolkit::delay(5);
        throw std::runtime_error("failed later");
    });
    eventBus().on("e", [&order](const std::any&) { order += "sync"; });
    eventBus().emit("e");
    // The plain lambda was registered last and comes first. The coroutine still adds its text
    // within emit, since that happens before its delay.
    EXPECT_EQ(order, "syncasync");
    testenv::clock().advance(5);
    EXPECT_EQ(testenv::takeUncaughtErrors(), std::vector<std::string>{"failed later"});
}

TEST(EventBus, RemovingOneRegistrationKeepsTheOthersOfItsName) {
    std::string order;
    auto first = eventBus().on("e", [&order](const std::any&) { order += "1"; });
    eventBus().on("e", [&order](const std::any&) { order += "2"; });
    eventBus().remove(first);
    eventBus().remove(first);  // twice is harmless
    eventBus().emit("e");
    EXPECT_EQ(order, "2");
}

TEST(EventBus, ARegistrationFromBeforeAResetRemovesNothingNew) {
    auto old = eventBus().on("e", [](const std::any&) {});
    // The reset drops the bus that issued the old registration, so its handle must not match the
    // first registration made on the new bus.
    toolkit::Singletons::resetAll();
    int calls = 0;
    eventBus().on("e", [&calls](const std::any&) { ++calls; });
    eventBus().remove(old);
    eventBus().emit("e");
    EXPECT_EQ(calls, 1);
}
