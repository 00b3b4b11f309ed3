/*
 * Checks how a broadcast stream delivers values and errors to its listeners, and the posted-work
 * queue that carries them. Adding a value only queues a delivery; flushing the fake clock or
 * draining the queue runs it, so tests can cancel, join or destroy things in between. A listener
 * lasts as long as its Subscription, which is why each test holds on to the ones it needs.
 */
#include "toolkit/async/broadcast.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/test_env.h"
#include "toolkit/async/event_loop.h"

using toolkit::Broadcast;
using toolkit::Subscription;

namespace {

TEST(Broadcast, ValuesReachListenersInSubscriptionOrderThroughTheEventLoop) {
    Broadcast<int> stream;
    std::vector<std::string> log;
    auto a = stream.listen([&](int v) { log.push_back("a" + std::to_string(v)); });
    auto b = stream.listen([&](int v) { log.push_back("b" + std::to_string(v)); });
    stream.add(1);
    stream.add(2);
    EXPECT_TRUE(log.empty()) << "delivered inside add";
    testenv::clock().flush();
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "a2", "b2"}));
}

TEST(Broadcast, AListenerKeepsItsOwnStateFromOneValueToTheNext) {
    Broadcast<int> stream;
    std::vector<int> calls;
    // The count lives inside the closure. Delivering to a copy each time would start from 0 again
    // and log 1, 1 instead of 1, 2.
    auto sub = stream.listen([&calls, count = 0](int) mutable { calls.push_back(++count); });
    stream.add(1);
    stream.add(2);
    testenv::clock().flush();
    EXPECT_EQ(calls, (std::vector<int>{1, 2})) << "each value reached a fresh copy of the listener";
}

TEST(Broadcast, ErrorsGoToOnErrorOnly) {
    Broadcast<int> stream;
    std::vector<std::string> log;
    auto sub = stream.listen([&](int v) { log.push_back(std::to_string(v)); },
                             [&](std::exception_ptr e) { log.push_back(toolkit::describeException(e)); });
    // This listener has no error callback. The error must pass it by without being reported as
    // uncaught, which would fail the test at its end.
    auto dataOnly = stream.listen([&](int) { log.push_back("data only"); });
    stream.addError(std::make_exception_ptr(std::runtime_error("broken")));
    testenv::clock().flush();
    EXPECT_EQ(log, std::vector<std::string>{"broken"});
}

TEST(Broadcast, CancelledListenersHearNothingMore) {
    struct Case {
        const char* name;
        bool cancelSelf;
    };
    for (const Case c :
         {Case{"listener cancels itself", true}, Case{"listener cancels the next one", false}}) {
        SCOPED_TRACE(c.name);
        Broadcast<int> stream;
        std::vector<std::string> log;
        // Declared before either listener exists, because the first callback refers to both.
        Subscription first, second;
        first = stream.listen([&](int v) {
            log.push_back("first " + std::to_string(v));
            (c.cancelSelf ? first : second).cancel();
        });
        second = stream.listen([&](int v) { log.push_back("second " + std::to_string(v)); });
        stream.add(1);
        // Both values are queued before any delivery, so the cancel made during value 1 must also
        // hold for value 2, already on its way.
        stream.add(2);
        testenv::clock().flush();
        if (c.cancelSelf) {
            EXPECT_EQ(log, (std::vector<std::string>{"first 1", "second 1", "second 2"}));
        } else {
            // The second listener was cancelled before its turn for value 1, so it misses even the
            // value being delivered.
            EXPECT_EQ(log, (std::vector<std::string>{"first 1", "first 2"}));
        }
        EXPECT_EQ(stream.listenerCount(), 1u);
    }
}

TEST(Broadcast, DroppingOrReplacingTheSubscriptionRemovesTheListener) {
    Broadcast<int> stream;
    int heard = 0;
    {
        auto sub = stream.listen([&](int) { ++heard; });
        EXPECT_TRUE(stream.hasListeners());
    }
    EXPECT_FALSE(stream.hasListeners());

    auto sub = stream.listen([&](int) { heard += 10; });
    // Assigning over a live subscription removes its listener. The weights show who heard the
    // value: 100 means the new listener alone, 110 would mean the replaced one heard it too.
    sub = stream.listen([&](int) { heard += 100; });
    EXPECT_EQ(stream.listenerCount(), 1u);
    stream.add(0);
    testenv::clock().flush();
    EXPECT_EQ(heard, 100);
}

TEST(Broadcast, ListenerJoiningBeforeDeliveryHearsTheValue) {
    Broadcast<int> stream;
    std::vector<int> heard;
    // Nobody listens yet. The listeners are looked up at delivery, not at the time of the add.
    stream.add(7);
    auto sub = stream.listen([&](int v) { heard.push_back(v); });
    testenv::clock().flush();
    EXPECT_EQ(heard, std::vector<int>{7});
}

TEST(Broadcast, StreamGoneBeforeDelivery) {
    std::vector<int> heard;
    Subscription sub;
    {
        Broadcast<int> stream;
        sub = stream.listen([&](int v) { heard.push_back(v); });
        stream.add(1);
    }
    // The delivery queued by add may still run here, and has to notice that its stream is gone.
    testenv::clock().flush();
    EXPECT_TRUE(heard.empty());
    // A subscription may outlive its stream, so cancelling it then must be harmless.
    sub.cancel();
}

// ---- the posted-work queue underneath ------------------------------------------------

TEST(EventLoop, WorkPostedByPostedWorkRunsInTheSameDrain) {
    std::vector<int> order;
    toolkit::post([&] {
        order.push_back(1);
        toolkit::post([&] { order.push_back(3); });
    });
    toolkit::post([&] { order.push_back(2); });
    // The nested post is not counted yet: it is made only when the first function runs, and so
    // lands behind the second one.
    EXPECT_EQ(toolkit::pendingPosted(), 2u);
    toolkit::drainPosted();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(toolkit::pendingPosted(), 0u);
}

TEST(EventLoop, ThrowingWorkIsReportedAndTheRestStillRuns) {
    // A throwing listener must not take the other listeners, the queue, or the Qt event
    // loop down with it.
    Broadcast<int> stream;
    std::vector<std::string> log;
    auto bad = stream.listen([](int) { throw std::runtime_error("listener failed"); });
    auto good = stream.listen([&](int v) { log.push_back("good " + std::to_string(v)); });
    stream.add(1);
    toolkit::post([] { throw std::runtime_error("work failed"); });
    toolkit::post([&] { log.push_back("later work"); });
    // Exceptions go to the uncaught-error handler instead of leaving the drain, so one failure
    // cannot stop the work queued behind it.
    EXPECT_NO_THROW(toolkit::drainPosted());
    EXPECT_EQ(log, (std::vector<std::string>{"good 1", "later work"}));
    EXPECT_EQ(testenv::takeUncaughtErrors(), (std::vector<std::string>{"listener failed", "work failed"}));
}

}  // namespace
