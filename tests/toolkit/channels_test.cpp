/*
 * Checks method channels, which carry a call and its one reply, and event channels, which carry a
 * stream from the platform to its listeners. Handlers and listeners register by channel name and
 * side with a process-wide messenger, so the short-lived channel objects made here all reach the
 * same registrations. Calls, events, starts and stops travel as posted work: a test acts, flushes
 * or advances the fake clock, then looks. An event stream starts with its first listener and stops
 * with its last, and each start hands the platform a new sink.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/probe.h"
#include "tests/support/test_env.h"
#include "toolkit/channels/event_channel.h"
#include "toolkit/channels/messenger.h"
#include "toolkit/channels/method_channel.h"
#include "toolkit/core/errors.h"
#include "toolkit/core/singletons.h"
#include "toolkit/time/clock.h"

using toolkit::ChannelSide;
using toolkit::EventChannel;
using toolkit::EventSink;
using toolkit::Json;
using toolkit::MethodCall;
using toolkit::MethodChannel;
using toolkit::Task;

namespace {

const char* const kChannel = "test/method";

MethodChannel appSide() {
    return MethodChannel(kChannel);
}
MethodChannel platformSide() {
    return MethodChannel(kChannel, ChannelSide::platform);
}

// Returns both the method name and the arguments, so a test can see that the whole call arrived
// intact.
Task<Json> echo(MethodCall call) {
    co_return Json{{"method", call.method}, {"args", call.arguments}};
}

// Answers after as many fake milliseconds as the call's argument says.
Task<Json> answerLater(MethodCall call) {
    co_await toolkit::delay(call.arguments.get<std::int64_t>());
    co_return call.method;
}

// ---- method channels -------------------------------------------------------------

TEST(MethodChannel, CallRunsThroughTheEventLoopNeverInsideInvoke) {
    auto ran = std::make_shared<int>(0);
    // The counter is shared because the handler stays registered after this test's locals are
    // gone.
    platformSide().setMethodCallHandler([ran](MethodCall call) {
        ++*ran;
        return echo(std::move(call));
    });

    auto reply = probe::observe(appSide().invokeMethod("play", Json{{"id", 7}, {"rate", 1.5}}));
    EXPECT_EQ(*ran, 0) << "the handler ran inside invokeMethod";
    EXPECT_FALSE(reply->done);

    testenv::clock().flush();
    EXPECT_EQ(*ran, 1);
    ASSERT_TRUE(reply->succeeded());
    EXPECT_EQ(*reply->value, (Json{{"method", "play"}, {"args", {{"id", 7}, {"rate", 1.5}}}}));
}

TEST(MethodChannel, RepliesCompleteInTheOrderHandlersFinish) {
    platformSide().setMethodCallHandler(answerLater);

    auto slow = probe::observe(appSide().invokeMethod("slow", 100));
    auto fast = probe::observe(appSide().invokeMethod("fast", 10));

    // Running the posted calls starts both delays at time 0, due at 10 and 100. The first advance
    // reaches 10, and the further 90 reaches 100, so the call made second is answered first.
    testenv::clock().advance(10);
    ASSERT_TRUE(fast->succeeded());
    EXPECT_EQ(*fast->value, "fast");
    EXPECT_FALSE(slow->done);

    testenv::clock().advance(90);
    ASSERT_TRUE(slow->succeeded());
    EXPECT_EQ(*slow->value, "slow");
}

TEST(MethodChannel, HandlerErrorReachesCallerAsPlatformException) {
    struct Case {
        const char* name;
        toolkit::MethodCallHandler handler;
    };
    // A handler can fail in two ways, and the caller must not be able to tell them apart: through
    // the task it returned, or by throwing before there is a task.
    const std::vector<Case> cases = {
        {"thrown after the handler suspended",
         [](MethodCall) -> Task<Json> {
             co_await toolkit::delay(5);
             throw toolkit::PlatformException("E_BUSY", "engine busy", Json{{"retry", true}});
         }},
        {"thrown before the handler returned a task",
         [](MethodCall) -> Task<Json> {
             // With no co_await or co_return this lambda is a plain function, so the throw leaves
             // the call itself.
             throw toolkit::PlatformException("E_BUSY", "engine busy", Json{{"retry", true}});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platformSide().setMethodCallHandler(c.handler);
        auto reply = probe::observe(appSide().invokeMethod("open"));
        // Five milliseconds cover the delay of the first case; the second needs only the posted
        // work to run.
        testenv::clock().advance(5);
        ASSERT_TRUE(reply->failed());
        try {
            std::rethrow_exception(reply->error);
        } catch (const toolkit::PlatformException& e) {
            EXPECT_EQ(e.code(), "E_BUSY");
            EXPECT_EQ(e.message(), "engine busy");
            EXPECT_EQ(e.details(), (Json{{"retry", true}}));
        } catch (...) {
            // Reports what arrived instead; otherwise a wrong exception type would end the test
            // without naming the case's error.
            ADD_FAILURE() << "not a PlatformException: " << toolkit::describeException(reply->error);
        }
    }
}

// Errors of other types lose their type on the way: the caller gets the fixed code "error", the
// original text as the message, and null details.
TEST(MethodChannel, AnyOtherHandlerFailureReachesCallerAsPlatformExceptionWithCodeError) {
    struct Case {
        const char* name;
        toolkit::MethodCallHandler handler;
    };
    const std::vector<Case> cases = {
        {"a type error",
         [](MethodCall) -> Task<Json> {
             co_await toolkit::delay(1);
             throw toolkit::TypeError("position must be a number");
         }},
        {"a runtime error thrown at once",
         [](MethodCall) -> Task<Json> { throw std::runtime_error("position must be a number"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platformSide().setMethodCallHandler(c.handler);
        auto reply = probe::observe(appSide().invokeMethod("seek"));
        testenv::clock().advance(1);
        ASSERT_TRUE(reply->failed());
        // Checked before the rethrow, because the catch below takes this one type and another
        // would escape the test.
        ASSERT_TRUE(probe::holds<toolkit::PlatformException>(reply->error))
            << toolkit::describeException(reply->error);
        try {
            std::rethrow_exception(reply->error);
        } catch (const toolkit::PlatformException& e) {
            EXPECT_EQ(e.code(), "error");
            EXPECT_EQ(e.message(), "position must be a number");
            EXPECT_TRUE(e.details().is_null());
        }
    }
}

TEST(MethodChannel, CallWithoutHandlerOnTheOtherSideFailsWithMissingPlugin) {
    struct Case {
        const char* name;
        std::function<void()> setUp;
    };
    const std::vector<Case> cases = {
        {"nobody registered", [] {}},
        {"handler removed again",
         [] {
             platformSide().setMethodCallHandler(echo);
             platformSide().setMethodCallHandler({});
         }},
        {"only the calling side has a handler", [] { appSide().setMethodCallHandler(echo); }},
        {"handler on another channel",
         [] { MethodChannel("test/other", ChannelSide::platform).setMethodCallHandler(echo); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the registrations left by the case before, so that each setup starts with no
        // handlers.
        toolkit::Singletons::resetAll();
        c.setUp();
        auto reply = probe::observe(appSide().invokeMethod("open"));
        testenv::clock().flush();
        ASSERT_TRUE(reply->failed());
        EXPECT_TRUE(probe::holds<toolkit::MissingPluginException>(reply->error))
            << toolkit::describeException(reply->error);
    }
}

TEST(MethodChannel, PlatformSideCallsReachTheAppsHandler) {
    // The shell or a plug-in calling into the app: the app registers, the platform calls.
    appSide().setMethodCallHandler(echo);
    // Registrations are kept per side. A handler on the app side serves calls made by the platform
    // side and is not found under the platform's own.
    EXPECT_TRUE(toolkit::Messenger::instance().hasHandler(ChannelSide::app, kChannel));
    EXPECT_FALSE(toolkit::Messenger::instance().hasHandler(ChannelSide::platform, kChannel));

    auto reply = probe::observe(platformSide().invokeMethod("videoChanged", Json{{"path", "/a.mp4"}}));
    EXPECT_FALSE(reply->done);
    testenv::clock().flush();
    ASSERT_TRUE(reply->succeeded());
    EXPECT_EQ(*reply->value, (Json{{"method", "videoChanged"}, {"args", {{"path", "/a.mp4"}}}}));
}

TEST(MethodChannel, HandlerMayRemoveItselfWhileItRuns) {
    platformSide().setMethodCallHandler([](MethodCall) -> Task<Json> {
        // The registration goes away before the first suspension, while this call is still
        // running. The call must finish and be answered all the same, and only later calls find no
        // handler.
        platformSide().setMethodCallHandler({});
        co_await toolkit::delay(1);
        co_return "done";
    });
    auto first = probe::observe(appSide().invokeMethod("once"));
    testenv::clock().advance(1);
    ASSERT_TRUE(first->succeeded());
    EXPECT_EQ(*first->value, "done");

    auto second = probe::observe(appSide().invokeMethod("once"));
    testenv::clock().flush();
    EXPECT_TRUE(probe::holds<toolkit::MissingPluginException>(second->error));
}

// ---- event channels --------------------------------------------------------------

const char* const kEvents = "test/events";

// The platform side of an event channel, recording what the app asked of it.
struct FakeStream {
    std::vector<Json> listens;
    std::vector<Json> cancels;
    // The sink of the latest start. A later start overwrites it, so tests that need an older sink
    // collect them on their own.
    EventSink sink;

    void install(const std::shared_ptr<FakeStream>& self) {
        // The handler outlives the test's FakeStream in the messenger. A weak pointer keeps it
        // from holding the stream alive, and makes callbacks that come too late do nothing.
        std::weak_ptr<FakeStream> weak = self;
        EventChannel(kEvents).setStreamHandler({
            [weak](const Json& args, EventSink s) {
                if (auto me = weak.lock()) {
                    me->listens.push_back(args);
                    me->sink = std::move(s);
                }
            },
            [weak](const Json& args) {
                if (auto me = weak.lock()) me->cancels.push_back(args);
            },
        });
    }
};

// Install needs the shared pointer that owns the object, so it runs after construction and not in
// a constructor.
std::shared_ptr<FakeStream> fakeStream() {
    auto s = std::make_shared<FakeStream>();
    s->install(s);
    return s;
}

// Everything one app-side listener heard, as text, in order.
struct Heard {
    std::vector<std::string> log;
    // The callbacks hold this object's address, so a Heard must stay in place and outlive its
    // subscription. Declaring it first ensures that, as locals are destroyed in reverse order.
    toolkit::Subscription listen(const Json& args = nullptr) {
        // Events are logged as JSON text, so a string event keeps its quotes: late is logged as
        // "late" with the quotes included.
        return EventChannel(kEvents).listen([this](const Json& e) { log.push_back(e.dump()); },
                                            [this](std::exception_ptr e) {
                                                try {
                                                    std::rethrow_exception(e);
                                                } catch (const toolkit::PlatformException& pe) {
                                                    log.push_back("error " + pe.code() + " " + pe.message());
                                                } catch (...) {
                                                    log.push_back("other error");
                                                }
                                            },
                                            [this] { log.push_back("done"); }, args);
    }
};

TEST(EventChannel, FirstListenerStartsThePlatformStreamWithItsArguments) {
    auto platform = fakeStream();
    Heard a, b;
    auto subA = a.listen(Json{{"playerId", 3}});
    EXPECT_TRUE(platform->listens.empty()) << "started inside listen";
    // The start is posted work too, and the sink is not usable before it has run.
    testenv::clock().flush();
    ASSERT_EQ(platform->listens.size(), 1u);
    EXPECT_EQ(platform->listens[0], (Json{{"playerId", 3}}));
    EXPECT_TRUE(platform->sink.isValid());

    auto subB = b.listen(Json{{"playerId", 4}});
    testenv::clock().flush();
    // The stream is already running, so the second listener joins it and its own arguments,
    // playerId 4, never reach the platform.
    EXPECT_EQ(platform->listens.size(), 1u) << "a second listener restarted the stream";
}

TEST(EventChannel, EventsReachEveryListenerInOrderThroughTheEventLoop) {
    auto platform = fakeStream();
    std::vector<std::string> log;
    auto subA = EventChannel(kEvents).listen([&](const Json& e) { log.push_back("A" + e.dump()); });
    auto subB = EventChannel(kEvents).listen([&](const Json& e) { log.push_back("B" + e.dump()); });
    testenv::clock().flush();

    platform->sink.success(Json{{"n", 1}});
    platform->sink.success(Json{{"n", 2}});
    EXPECT_TRUE(log.empty()) << "delivered inside success";
    testenv::clock().flush();
    // Each event goes to all listeners before the next one is delivered, hence A1, B1, A2, B2 and
    // not A1, A2, B1, B2.
    EXPECT_EQ(log, (std::vector<std::string>{R"(A{"n":1})", R"(B{"n":1})", R"(A{"n":2})", R"(B{"n":2})"}));
}

TEST(EventChannel, AListenerKeepsItsOwnStateFromOneEventToTheNext) {
    auto platform = fakeStream();
    std::vector<int> calls;
    // The state is in the closure, so two events must log 1, 2.
    auto sub =
        EventChannel(kEvents).listen([&calls, count = 0](const Json&) mutable { calls.push_back(++count); });
    testenv::clock().flush();
    platform->sink.success(1);
    platform->sink.success(2);
    testenv::clock().flush();
    EXPECT_EQ(calls, (std::vector<int>{1, 2})) << "each event reached a fresh copy of the listener";
}

TEST(EventChannel, SinkErrorAndEndReachTheListenersCallbacks) {
    auto platform = fakeStream();
    Heard heard;
    auto sub = heard.listen();
    testenv::clock().flush();

    platform->sink.success(Json{{"n", 1}});
    platform->sink.error("E_DECODE", "bad frame");
    platform->sink.endOfStream();
    testenv::clock().flush();
    // The error does not end the stream: the end is still heard after it, and the three calls keep
    // their order.
    EXPECT_EQ(heard.log, (std::vector<std::string>{R"({"n":1})", "error E_DECODE bad frame", "done"}));
}

TEST(EventChannel, LastCancelStopsThePlatformStream) {
    auto platform = fakeStream();
    Heard a, b;
    auto subA = a.listen(Json{{"playerId", 3}});
    auto subB = b.listen();
    testenv::clock().flush();

    subA.cancel();
    testenv::clock().flush();
    EXPECT_TRUE(platform->cancels.empty()) << "stopped while a listener was left";
    // The stream goes on for the listener that is left, while the cancelled one hears nothing.
    platform->sink.success(1);
    testenv::clock().flush();
    EXPECT_TRUE(a.log.empty());
    EXPECT_EQ(b.log, std::vector<std::string>{"1"});

    subB.cancel();
    testenv::clock().flush();
    ASSERT_EQ(platform->cancels.size(), 1u);
    // The stop carries the arguments the stream was started with, although the listener that gave
    // them left first and the last one gave none.
    EXPECT_EQ(platform->cancels[0], (Json{{"playerId", 3}}));

    // The platform may go on using its sink after the stop; such events reach nobody.
    platform->sink.success(2);
    testenv::clock().flush();
    EXPECT_EQ(b.log, std::vector<std::string>{"1"});

    // Listening again starts the stream again.
    auto again = a.listen();
    testenv::clock().flush();
    // Two starts in all: the one at the top of the test and this one.
    EXPECT_EQ(platform->listens.size(), 2u);
}

TEST(EventChannel, ListenerCancelledBeforeTheStreamStartedNeverStartsIt) {
    auto platform = fakeStream();
    Heard heard;
    // The cancel comes before the posted start has run. The start must then be skipped, and with
    // no start there is no stop to send either.
    heard.listen().cancel();
    testenv::clock().flush();
    EXPECT_TRUE(platform->listens.empty());
    EXPECT_TRUE(platform->cancels.empty());
}

TEST(EventChannel, StreamHandlerRegisteredLateStartsForWaitingListeners) {
    Heard heard;
    auto sub = heard.listen(Json{{"k", "v"}});
    // No stream handler exists yet, so the listener stays waiting and its arguments are kept for
    // the start to come.
    testenv::clock().flush();

    // Registering the handler is what starts the stream here; nobody calls listen again.
    auto platform = fakeStream();
    testenv::clock().flush();
    ASSERT_EQ(platform->listens.size(), 1u);
    EXPECT_EQ(platform->listens[0], (Json{{"k", "v"}}));
    platform->sink.success("late");
    testenv::clock().flush();
    EXPECT_EQ(heard.log, std::vector<std::string>{"\"late\""});
}

TEST(EventChannel, ListenerMayCancelAnotherWhileEventsAreDelivered) {
    auto platform = fakeStream();
    std::vector<std::string> log;
    // Declared ahead of the first listener, whose callback refers to it; it is filled in before
    // any event is delivered.
    toolkit::Subscription second;
    auto first = EventChannel(kEvents).listen([&](const Json& e) {
        log.push_back("first " + e.dump());
        second.cancel();
    });
    second = EventChannel(kEvents).listen([&](const Json& e) { log.push_back("second " + e.dump()); });
    testenv::clock().flush();

    platform->sink.success(1);
    testenv::clock().flush();
    // The second listener is cancelled during the very event it was about to hear, so it must not
    // hear even that one.
    EXPECT_EQ(log, std::vector<std::string>{"first 1"});
}

TEST(EventChannel, ThrowingListenerIsReportedAndOthersStillHearTheEvent) {
    auto platform = fakeStream();
    std::vector<std::string> log;
    auto bad = EventChannel(kEvents).listen([](const Json&) { throw std::runtime_error("view failed"); });
    auto good = EventChannel(kEvents).listen([&](const Json& e) { log.push_back(e.dump()); });
    testenv::clock().flush();

    platform->sink.success(1);
    platform->sink.success(2);
    testenv::clock().flush();
    EXPECT_EQ(log, (std::vector<std::string>{"1", "2"}));
    // One report for each event: a listener that throws is not removed, and it hears the second
    // event too.
    EXPECT_EQ(testenv::takeUncaughtErrors(), (std::vector<std::string>{"view failed", "view failed"}));
}

}  // namespace

namespace {

// With one event channel per player, a producer that outlives its activation would
// otherwise feed the next player's listeners.
TEST(EventChannel, LateEventsOfAnEndedActivationNeverReachTheNextListener) {
    // Keeps the sink of each start, so that the old one can still be used after the stream has
    // been started again.
    std::vector<EventSink> sinks;
    EventChannel(kEvents).setStreamHandler({[&](const Json&, EventSink s) { sinks.push_back(s); }, {}});
    Heard first, second;
    auto subFirst = first.listen();
    testenv::clock().flush();
    ASSERT_EQ(sinks.size(), 1u);
    subFirst.cancel();
    // There is no flush between the last cancel and this listen. Even so, the old activation must
    // end and a new one begin, with a sink of its own.
    auto subSecond = second.listen();
    testenv::clock().flush();
    ASSERT_EQ(sinks.size(), 2u);

    // The old sink sends one of each kind. None may show up in the second log, above all not the
    // end, which would tell the new listener that its stream is over.
    sinks[0].success("late");
    sinks[0].error("E_OLD");
    sinks[0].endOfStream();
    sinks[1].success("fresh");
    testenv::clock().flush();

    EXPECT_EQ(second.log, std::vector<std::string>{R"("fresh")"});
    EXPECT_TRUE(first.log.empty());
    // A producer can ask its sink whether it still belongs to the running activation.
    EXPECT_FALSE(sinks[0].isCurrent());
    EXPECT_TRUE(sinks[1].isCurrent());
}

// A subscription kept across a reset of the process-wide instances must not cancel
// a listener of the new messenger that happens to get the same number.
TEST(EventChannel, SubscriptionFromBeforeAResetCancelsNothingOfTheNewMessenger) {
    Heard before, after;
    // Held across the reset on purpose: its cancel below is made on a subscription whose messenger
    // has been replaced.
    auto old = before.listen();
    testenv::clock().flush();
    toolkit::Singletons::resetAll();

    // Installed after the reset, so that the handler is registered with the new messenger.
    auto platform = fakeStream();
    auto current = after.listen();
    testenv::clock().flush();
    // If this were matched by number alone, it could remove the current listener: the event below
    // would then go unheard, and the platform would be told to stop.
    old.cancel();
    testenv::clock().flush();
    platform->sink.success(1);
    testenv::clock().flush();

    EXPECT_EQ(after.log, std::vector<std::string>{"1"});
    EXPECT_TRUE(platform->cancels.empty());
}

}  // namespace
