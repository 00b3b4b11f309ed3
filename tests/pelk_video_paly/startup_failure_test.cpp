/*
 * Checks what a failure during start-up does, which depends on whether the window is up: both
 * windowShown() and playerReady() must have been called. Before that, a failed step or the loss of
 * the shell ends the process with code 1 and keeps a reason; afterwards neither does. Steps run
 * detached, so drainPosted() has to run before results are read. endProcess is replaced by a list
 * that counts the endings.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "pelk_video_paly/startup.h"
#include "tests/pelk_video_paly/support/fake_shell.h"
#include "tests/support/probe.h"
#include "tests/support/test_env.h"
#include "toolkit/async/completer.h"
#include "toolkit/async/event_loop.h"
#include "toolkit/async/uncaught.h"

using pelk::startup;
using toolkit::Json;

namespace {

class StartupFailure : public ::testing::Test {
protected:
    void SetUp() override {
        startup().endProcess = [this](int code) { ends.push_back(code); };
        toolkit::setUncaughtErrorHandler(
            [this](std::exception_ptr e) { reported.push_back(toolkit::describeException(e)); });
    }
    void TearDown() override {
        // The handler captures this fixture, so it must be gone before the fixture is.
        toolkit::setUncaughtErrorHandler({});
        shell.answerAll();
    }
    std::vector<std::string> ulogs() {
        std::vector<std::string> out;
        for (const auto& r : shell.requests("sys.ulog")) out.push_back(r["data"].value("data", ""));
        return out;
    }
    // Takes the text by value, because the coroutine may still need it after the caller's
    // temporary is gone.
    static toolkit::Task<void> failing(std::string reason) {
        co_await toolkit::ready();
        throw std::runtime_error(reason);
    }

    testenv::FakeShell shell;
    std::vector<int> ends;
    std::vector<std::string> reported;
};

// Before the window is up a failed step ends the process once, with a reason the
// shell's log keeps (redacted) and the runner prints.
TEST_F(StartupFailure, AFailedStepBeforeTheWindowIsUpEndsTheProcessOnce) {
    // Only half of the condition: without playerReady() the window does not count as up.
    startup().windowShown();
    toolkit::detach(pelk::startupStep(failing("cookie session=secret-value refused")));
    // Ends and logs nothing more, yet still reaches the uncaught handler, hence two reports but
    // one exit code and one log line.
    toolkit::detach(pelk::startupStep(failing("a second failure")));
    toolkit::drainPosted();
    EXPECT_EQ(ends, std::vector<int>{1});
    ASSERT_TRUE(startup().failure());
    EXPECT_EQ(startup().failure()->find("secret-value"), std::string::npos) << *startup().failure();
    const auto lines = ulogs();
    ASSERT_EQ(lines.size(), 1u);
    // rfind() with position 0 matches only at the start of the line.
    EXPECT_EQ(lines[0].rfind("the window cannot start: ", 0), 0u) << lines[0];
    EXPECT_EQ(reported.size(), 2u);
}

// Once the window is shown and its player made, a failure is handled as before: the
// window plays on.
TEST_F(StartupFailure, OnceTheWindowIsUpAFailureOnlyGoesToTheUncaughtHandler) {
    startup().windowShown();
    startup().playerReady();
    toolkit::detach(pelk::startupStep(failing("late")));
    toolkit::drainPosted();
    startup().shellGone();
    toolkit::drainPosted();
    EXPECT_TRUE(ends.empty());
    EXPECT_FALSE(startup().failure());
    EXPECT_TRUE(ulogs().empty());
    EXPECT_EQ(reported, std::vector<std::string>{"late"});
}

TEST_F(StartupFailure, LosingTheShellBeforeTheWindowIsUpEndsTheProcess) {
    // The other half of the condition, with the window itself not shown yet.
    startup().playerReady();
    startup().shellGone();
    toolkit::drainPosted();
    EXPECT_EQ(ends, std::vector<int>{1});
    ASSERT_TRUE(startup().failure());
    EXPECT_EQ(*startup().failure(), "the shell went away before the window was up");
}

// A step whose owner went with the process is no failure of start-up.
TEST_F(StartupFailure, AStepEndedByTheExitIsNoFailure) {
    auto answer = std::make_unique<toolkit::Completer<int>>();
    auto wait = [](toolkit::Task<int> t) -> toolkit::Task<void> { (void)co_await std::move(t); };
    toolkit::detach(pelk::startupStep(wait(answer->future())));
    // Has to be set before the completer is destroyed and stay set while posted work runs, so that
    // the broken wait counts as part of the exit. It is a global flag, so it is cleared again for
    // the tests that follow.
    toolkit::setEnding(true);
    answer.reset();
    toolkit::drainPosted();
    toolkit::setEnding(false);
    EXPECT_TRUE(ends.empty());
    EXPECT_TRUE(reported.empty());
}

}  // namespace
