/*
 * Checks when the launch-time report is sent, what cost it carries and whether it counts as a
 * success. `launchWith` feeds a start time through the launch arguments, the code under test works
 * out the cost from it, and `CustomRecords` collects what is reported. The test clock drives the
 * delays, so `launchWith` has to run before each report.
 */
#include "pelk_video_paly/widgets/launch_time_report.h"

#include <gtest/gtest.h>

#include <QWidget>
#include <cmath>

#include "high_available/performance.h"
#include "pelk_video_paly/electron_channel.h"
#include "pelk_video_paly/widgets/launch_start_time.h"
#include "tests/pelk_video_paly/support/custom_records.h"
#include "tests/pelk_video_paly/support/fake_shell.h"
#include "tests/support/test_env.h"
#include "toolkit/async/event_loop.h"
#include "toolkit/core/platform.h"

namespace {

class LaunchTimeReport : public ::testing::Test {
protected:
    // Launches with the given start time; an empty `t0` leaves the argument out altogether. It may
    // be called repeatedly in one test: monitoring is set up the first time only, while the
    // records are emptied on each call so that a count covers one launch.
    void launchWith(const std::string& t0) {
        std::vector<std::string> args = {"--env=daily", "--playerId=p1",  "--type=cloud", "--subType=video",
                                         "--from=list", "--fid=drive_v4", "--uid=u1"};
        if (!t0.empty()) args.push_back("--t0=" + t0);
        pelk::electronChannel().initArgs(args);
        if (!records) {
            ha::Performance::instance().init({});
            records = std::make_unique<testenv::CustomRecords>();
        }
        records->records.clear();
    }
    void TearDown() override {
        // Drops the platform override, which would otherwise carry over into later tests.
        toolkit::setPlatformForTesting(std::nullopt);
        shell.answerAll();
    }
    std::string now(std::int64_t plusMs = 0) const {
        return std::to_string(testenv::clock().nowMs() + plusMs);
    }

    // Declared before `records` and therefore destroyed after it.
    testenv::FakeShell shell;
    std::unique_ptr<testenv::CustomRecords> records;
};

TEST_F(LaunchTimeReport, SucceedsAtOnceOrAfterFiveSecondsByTimingAndFailsAtOnceForAFutureStart) {
    struct Case {
        const char* name;
        toolkit::Platform platform;
        // Milliseconds relative to now: negative for a start in the past.
        std::int64_t t0FromNow;
        // Zero means the record must exist as soon as `sendLaunchTime` returns.
        std::int64_t reportedAfter;
        bool success;
    };
    for (const Case& c : {Case{"macOS timing (Linux)", toolkit::Platform::linux, -250, 0, true},
                          Case{"macOS", toolkit::Platform::macos, -250, 0, true},
                          Case{"Windows timing", toolkit::Platform::windows, -250, 5000, true},
                          Case{"a start ahead of now", toolkit::Platform::windows, 1000, 0, false}}) {
        SCOPED_TRACE(c.name);
        toolkit::setPlatformForTesting(c.platform);
        launchWith(now(c.t0FromNow));
        pelk::sendLaunchTime();
        if (c.reportedAfter > 0) {
            // Nothing at 4999 ms, the record at 5000 ms.
            testenv::clock().advance(c.reportedAfter - 1);
            EXPECT_TRUE(records->records.empty());
            testenv::clock().advance(1);
        }
        ASSERT_EQ(records->records.size(), 1u);
        const auto& record = records->records[0];
        EXPECT_EQ(record.message, "启动耗时");
        EXPECT_EQ(record.success, c.success);
        // The cost is now minus the start: 250 for a start 250 ms ago, -1000 for one a second
        // ahead. Under the Windows timing it is still 250 and not 5250, so the wait is not
        // counted.
        EXPECT_DOUBLE_EQ(record.cost.value_or(-1), static_cast<double>(-c.t0FromNow));
    }
}

TEST_F(LaunchTimeReport, AnUnreadableStartCountsAsMissing) {
    for (const char* t0 : {"NaN", "inf", "-Infinity", "x", ""}) {
        SCOPED_TRACE(t0);
        launchWith(t0);
        // A value such as "NaN" or "inf" may well parse as a floating-point number, so it needs
        // rejecting in its own right.
        EXPECT_EQ(pelk::launchStartTime(), 0.0);
        pelk::sendLaunchTime();
        ASSERT_EQ(records->records.size(), 1u);
        EXPECT_TRUE(records->records[0].success);
        // A record without a cost becomes NaN here and fails too.
        EXPECT_TRUE(std::isfinite(records->records[0].cost.value_or(NAN)));
    }
}

TEST_F(LaunchTimeReport, WaitsForTheFirstPaint) {
    launchWith(now(-100));
    QWidget window;
    pelk::reportLaunchTime(&window);
    // The window has not been painted yet, so handling posted events must not be enough to send
    // the report.
    toolkit::drainPosted();
    EXPECT_TRUE(records->records.empty());
    // `grab()` renders the widget without showing it, which supplies the paint being waited for.
    window.resize(100, 100);
    (void)window.grab();
    toolkit::drainPosted();
    EXPECT_EQ(records->records.size(), 1u);
    (void)window.grab();
    toolkit::drainPosted();
    EXPECT_EQ(records->records.size(), 1u) << "once";
}

}  // namespace
