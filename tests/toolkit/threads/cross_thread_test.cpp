#include <gtest/gtest.h>

#include <QCoreApplication>
#include <thread>
#include <vector>

#include "tests/support/test_env.h"
#include "toolkit/async/event_loop.h"
#include "toolkit/channels/method_channel.h"
#include "toolkit/core/singletons.h"
#include "toolkit/time/clock.h"

namespace {

// The playback engine calls back on threads of its own; its events reach the UI
// thread through post. Run under the thread sanitizer in CI.
TEST(CrossThreadPost, PostsFromManyThreadsAllRunOnTheUiThreadInEachThreadsOrder) {
    constexpr int threads = 4;
    constexpr int perThread = 2000;
    std::vector<std::vector<int>> seen(threads);  // touched on the UI thread only
    int ranOffUiThread = 0;

    std::vector<std::thread> producers;
    for (int t = 0; t < threads; ++t) {
        producers.emplace_back([t, &seen, &ranOffUiThread] {
            for (int i = 0; i < perThread; ++i) {
                toolkit::post([t, i, &seen, &ranOffUiThread] {
                    if (!toolkit::isUiThread()) ++ranOffUiThread;
                    seen[static_cast<std::size_t>(t)].push_back(i);
                });
            }
        });
    }
    for (auto& p : producers) p.join();
    // The producers woke the UI loop themselves: Qt's own event processing runs it.
    QCoreApplication::processEvents();
    toolkit::drainPosted();

    EXPECT_EQ(ranOffUiThread, 0);
    for (int t = 0; t < threads; ++t) {
        const auto& got = seen[static_cast<std::size_t>(t)];
        ASSERT_EQ(got.size(), static_cast<std::size_t>(perThread)) << "thread " << t;
        for (int i = 0; i < perThread; ++i) ASSERT_EQ(got[static_cast<std::size_t>(i)], i) << "thread " << t;
    }
}

TEST(CrossThreadPost, PostRacingTheUiThreadsDrainLosesNothing) {
    constexpr int total = 5000;
    int ran = 0;
    std::thread producer([&ran] {
        for (int i = 0; i < total; ++i) toolkit::post([&ran] { ++ran; });
    });
    while (ran < total) {
        toolkit::drainPosted();
        QCoreApplication::processEvents();
        if (ran < total) std::this_thread::yield();
    }
    producer.join();
    toolkit::drainPosted();
    EXPECT_EQ(ran, total);
}

// Channels, timers and process-wide instances are the UI thread's: using one from
// another thread ends the process at once with a message, instead of racing.
using UiThreadOnlyDeathTest = ::testing::Test;

TEST_F(UiThreadOnlyDeathTest, ChannelsTimersAndSingletonsRefuseOtherThreads) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto offThread = [](auto fn) { std::thread(fn).join(); };
    EXPECT_DEATH(offThread([] { toolkit::Timer::singleShot(1, [] {}); }), "Timer used off the UI thread");
    EXPECT_DEATH(offThread([] { toolkit::MethodChannel("x").setMethodCallHandler({}); }),
                 "setMethodCallHandler used off the UI thread");
    EXPECT_DEATH(offThread([] { toolkit::Singleton<int>::instance(); }),
                 "process-wide instance used off the UI thread");
}

}  // namespace
