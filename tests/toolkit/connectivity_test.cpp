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
    toolkit::connectivity().setBackend(std::make_shared<PendingConnectivity>(ConnectivityResult::wifi));
    std::weak_ptr<PendingConnectivity> first = offline;
    offline->answer();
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
    EXPECT_TRUE(answer->succeeded());
}

}  // namespace
