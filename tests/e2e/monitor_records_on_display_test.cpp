#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include "tests/e2e/processes.h"

// The monitoring records a real player writes through its monitoring plug-in, on a
// real X server. CTest runs these under xvfb-run; without a DISPLAY they skip.

namespace {

using e2e::Json;

TEST(MonitorRecordsOnX, APlayingWindowRecordsThePageViewOfItsHomeRoute) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "needs an X server (DISPLAY)";
    QTemporaryDir dataHome;
    auto environment = e2e::childEnvironment(e2e::Display::x11);
    environment.insert("XDG_DATA_HOME", dataHome.path());
    QProcess shell;
    e2e::startShell(shell, e2e::sampleClip(), {}, environment);
    e2e::ShellLog log(shell);
    ASSERT_TRUE(log.waitFor([](const Json& e) {
        return e.value("kind", "") == "broadcast" && e.value("event", "") == "ON_FLUTTER_WINDOW_VIDEO_SHOW";
    })) << "the window did not show";

    // The plug-in writes on a thread of its own: the record follows shortly.
    Json pageView;
    QElapsedTimer waited;
    waited.start();
    while (pageView.is_null() && waited.elapsed() < e2e::kProcessTimeoutMs) {
        for (const auto& record : e2e::monitorRecords(dataHome.path()))
            if (record.value("logType", "") == "flupv") pageView = record["data"];
        if (pageView.is_null()) shell.waitForReadyRead(200);
    }
    e2e::stop(shell);
    ASSERT_FALSE(pageView.is_null()) << "no page view was recorded";
    EXPECT_EQ(pageView.value("w_url", ""), "/");
    EXPECT_EQ(pageView.value("wl_pgcnt", ""), "1");
    EXPECT_EQ(pageView.value("player_type", ""), "video");
}

}  // namespace
