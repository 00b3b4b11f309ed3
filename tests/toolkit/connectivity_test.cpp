/*
 * Checks how the shared connectivity object passes a check to a replaceable backend and spreads
 * reported changes to its listeners. Two fake backends stand in for the system: one holds its
 * answer back until told, the other keeps the callback it is given so a test can fire it. Results
 * arrive through posted work, so drainPosted has to run before they are compared. Each test sets
 * the backend it needs first, since the connectivity object is shared between them.
 */
#include "toolkit/net/connectivity.h"

#include <gtest/gtest.h>

#include "tests/support/probe.h"
#include "tests/support/test_env.h"
#include "toolkit/async/event_loop.h"

namespace {

using toolkit::ConnectivityResult;

// Answers once it is told, so that a check can be under way while the backend changes.
class PendingConnectivity : public toolkit::ConnectivityBackend {
public:
    explicit PendingConnectivity(ConnectivityResult result) : m_result(result) {}
    toolkit::Task<ConnectivityResult> checkConnectivity() override {
        // Suspends until answer() is called. `m_result` is read after resuming, so this object
        // must still exist then.
        co_await m_answer.future();
        co_return m_result;
    }
    void answer() { m_answer.complete(); }

private:
    ConnectivityResult m_result;
    toolkit::Completer<void> m_answer;
};

// A check under way answers from the backend it started with, even when a test swaps
// the backend meanwhile; the next check asks the new one.
TEST(ConnectivityTest, EachCheckAsksTheBackendSetWhenItStarted) {
    auto offline = std::make_shared<PendingConnectivity>(ConnectivityResult::none);
    toolkit::connectivity().setBackend(offline);
    auto pending = probe::observe(toolkit::connectivity().checkConnectivity());
    // This replacement is never told to answer, so a check that wrongly moved over to it would
    // stay pending and fail the test below.
    toolkit::connectivity().setBackend(std::make_shared<PendingConnectivity>(ConnectivityResult::wifi));
    std::weak_ptr<PendingConnectivity> first = offline;
    offline->answer();
    // With the test's own pointer gone before the drain, the check under way must keep the backend
    // alive itself. Once it has finished, the weak pointer shows that nothing holds on to the
    // replaced backend.
    offline.reset();
    toolkit::drainPosted();

    ASSERT_TRUE(pending->succeeded());
    EXPECT_EQ(*pending->value, ConnectivityResult::none);
    EXPECT_TRUE(first.expired());
}

TEST(ConnectivityTest, WithoutATestBackendTheSystemAnswersWithoutFailing) {
    toolkit::connectivity().setBackend(nullptr);
    auto answer = probe::observe(toolkit::connectivity().checkConnectivity());
    toolkit::drainPosted();
    // The result itself depends on the machine running the test, so only success is checked.
    EXPECT_TRUE(answer->succeeded());
}

// Reports the changes it is told of to whoever watches it.
class ChangingConnectivity : public toolkit::ConnectivityBackend {
public:
    toolkit::Task<ConnectivityResult> checkConnectivity() override { co_return ConnectivityResult::wifi; }
    void watchChanges(std::function<void(ConnectivityResult)> onChange) override {
        // Counts the registrations, so a test can tell whether a second listener caused a second
        // watch.
        ++watches;
        report = std::move(onChange);
    }
    std::function<void(ConnectivityResult)> report;
    int watches = 0;
};

TEST(ConnectivityTest, ChangesReachEveryListenerUntilItCancels) {
    auto backend = std::make_shared<ChangingConnectivity>();
    toolkit::connectivity().setBackend(backend);
    std::vector<ConnectivityResult> first, second;
    auto a = toolkit::connectivity().onConnectivityChanged([&](ConnectivityResult r) { first.push_back(r); });
    auto b =
        toolkit::connectivity().onConnectivityChanged([&](ConnectivityResult r) { second.push_back(r); });
    EXPECT_EQ(backend->watches, 1) << "the system is watched once";
    backend->report(ConnectivityResult::mobile);
    // Enters without going through the backend, yet must reach the same listeners and stay behind
    // the earlier `mobile`.
    toolkit::connectivity().pushChange(ConnectivityResult::none);
    toolkit::drainPosted();
    // Cancelled after the drain, so `a` has received two changes; the `wifi` that follows reaches
    // `b` alone, which ends with three.
    a.cancel();
    backend->report(ConnectivityResult::wifi);
    toolkit::drainPosted();
    EXPECT_EQ(first, (std::vector<ConnectivityResult>{ConnectivityResult::mobile, ConnectivityResult::none}));
    EXPECT_EQ(second, (std::vector<ConnectivityResult>{ConnectivityResult::mobile, ConnectivityResult::none,
                                                       ConnectivityResult::wifi}));
}

}  // namespace
