/*
 * Checks how the shell ends a player window and how signals reach its event loop. WindowStopper
 * acts through four callbacks, which the fixture replaces with entries in m_done, so a test
 * compares the steps taken and their order. The grace period runs on the test clock and passes
 * only when a test advances it. SignalPipe is tested with real signals raised in the test process.
 */
#include "shell/window_stopper.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <vector>

#include "shell/signal_pipe.h"
#include "tests/support/test_env.h"
#include "tests/support/until_signal.h"
#include "tests/support/wait_for.h"

namespace {

class Stopper : public ::testing::Test {
protected:
    // The callbacks read m_ready when they are called, so a test may set it before stop().
    shell::WindowStopper make() {
        return shell::WindowStopper({
            .windowReady = [this] { return m_ready; },
            .requestClose = [this] { m_done.push_back("close"); },
            .terminatePlayer = [this] { m_done.push_back("terminate"); },
            .killPlayer = [this] { m_done.push_back("kill"); },
        });
    }
    bool m_ready = true;
    std::vector<std::string> m_done;
};

TEST_F(Stopper, AWindowThatIsUpIsAskedToCloseAndEndedOnlyAfterTheGracePeriod) {
    auto stopper = make();
    stopper.stop();
    EXPECT_EQ(m_done, std::vector<std::string>{"close"});
    // One millisecond short of the limit nothing may happen; the next one brings the terminate.
    testenv::clock().advance(shell::WindowStopper::kGraceMs - 1);
    EXPECT_EQ(m_done, std::vector<std::string>{"close"}) << "a close in progress is given its time";
    testenv::clock().advance(1);
    EXPECT_EQ(m_done, (std::vector<std::string>{"close", "terminate"}));
}

TEST_F(Stopper, AWindowNotUpYetIsEndedAtOnce) {
    m_ready = false;
    auto stopper = make();
    stopper.stop();
    EXPECT_EQ(m_done, std::vector<std::string>{"terminate"});
}

TEST_F(Stopper, ASecondStopKillsThePlayerAndNothingFollows) {
    auto stopper = make();
    stopper.stop();
    stopper.stop();
    // Letting the whole grace period pass shows that the kill has cancelled the pending terminate.
    testenv::clock().advance(shell::WindowStopper::kGraceMs);
    EXPECT_EQ(m_done, (std::vector<std::string>{"close", "kill"}));
}

TEST(SignalPipe, HandsEachSignalToTheEventLoopAndGivesTheHandlerBack) {
    {
        // The inner block ends the pipe's life before the handler is looked at.
        shell::SignalPipe pipe({SIGINT, SIGTERM});
        ASSERT_TRUE(pipe.isValid());
        std::vector<int> received;
        QObject::connect(&pipe, &shell::SignalPipe::received,
                         [&received](int number) { received.push_back(number); });
        ::raise(SIGTERM);
        ::raise(SIGINT);
        testenv::waitForIo(
            testenv::until(&pipe, &shell::SignalPipe::received, [&] { return received.size() == 2; }));
        EXPECT_EQ(received, (std::vector<int>{SIGTERM, SIGINT}));
    }
    // With a null new action, sigaction just reports the current one.
    struct sigaction now = {};
    ::sigaction(SIGINT, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL) << "the handler the process had is back";
}

}  // namespace
