#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <functional>
#include <string>

#include "tests/support/test_env.h"
#include "toolkit/async/completer.h"
#include "toolkit/async/event_loop.h"
#include "toolkit/async/task.h"
#include "toolkit/core/singletons.h"
#include "toolkit/time/clock.h"

namespace {

// Tests that break the shared test main's rules on purpose. They are disabled, so
// they run only when the checks below start them in a child process.
constexpr int leftoverTimerLine = __LINE__ + 3;

TEST(LeftoverFixture, DISABLED_LeavesATimer) {
    toolkit::Timer::singleShot(30, [] {});
}

// Keeps posting itself: the end-of-test drain gives up on it.
void postForever() {
    toolkit::post(postForever);
}

TEST(LeftoverFixture, DISABLED_LeavesPostedWork) {
    postForever();
}

toolkit::Task<void> waitForever(toolkit::Task<int> never) {
    co_await std::move(never);
}

// A process-wide service with a call nobody answers: dropping the service at
// teardown fails the waiter.
struct UnansweredService {
    toolkit::Completer<int> reply;
};

TEST(LeftoverFixture, DISABLED_LeavesAWaitThatTeardownFails) {
    toolkit::detach(waitForever(toolkit::Singleton<UnansweredService>::instance().reply.future()));
}

TEST(LeftoverFixture, DISABLED_SaysItLeavesATimerOnPurpose) {
    testenv::expectPendingAtEnd();
    toolkit::Timer::singleShot(30, [] {});
}

struct Run {
    int exitCode;
    std::string output;
};

Run runFixture(const std::string& name) {
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QString::fromStdString("--gtest_filter=LeftoverFixture.DISABLED_" + name),
                 "--gtest_also_run_disabled_tests"});
    child.waitForFinished(60000);
    return {child.exitCode(), child.readAll().toStdString()};
}

TEST(TestEnvironment, ATestThatLeavesWorkBehindFailsNamingIt) {
    struct Case {
        std::string fixture;
        std::string mentions;
    };
    const Case cases[] = {
        {"LeavesATimer", "the test ended with a timer started at"},
        {"LeavesATimer", "test_environment_test.cpp:" + std::to_string(leftoverTimerLine)},
        {"LeavesPostedWork", "drainPosted gave up"},
        {"LeavesAWaitThatTeardownFails", "work left waiting failed at teardown: operation cancelled"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        const auto run = runFixture(c.fixture);
        EXPECT_NE(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find(c.mentions), std::string::npos) << run.output;
    }
}

TEST(TestEnvironment, ATestMaySayItLeavesWorkOnPurpose) {
    const auto run = runFixture("SaysItLeavesATimerOnPurpose");
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

}  // namespace
