#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/e2e/processes.h"

// The monitoring records a real player writes through its monitoring plug-in, on a
// real X server. CTest runs these under xvfb-run; without a DISPLAY they skip.

namespace {

using e2e::Json;

// The records the player has written into the folder, read until `enough` holds them
// all (the plug-in writes on a thread of its own, so they follow shortly) or the time
// runs out; what was read by then.
std::vector<Json> waitForRecords(QProcess& shell, const QString& dataHome,
                                 const std::function<bool(const std::vector<Json>&)>& enough) {
    std::vector<Json> records;
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < e2e::kProcessTimeoutMs) {
        records = e2e::monitorRecords(dataHome);
        if (enough(records)) break;
        shell.waitForReadyRead(200);
    }
    return records;
}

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

    Json pageView;
    waitForRecords(shell, dataHome.path(), [&pageView](const std::vector<Json>& records) {
        for (const auto& record : records)
            if (record.value("logType", "") == "flupv") pageView = record["data"];
        return !pageView.is_null();
    });
    e2e::stop(shell);
    ASSERT_FALSE(pageView.is_null()) << "no page view was recorded";
    EXPECT_EQ(pageView.value("w_url", ""), "/");
    EXPECT_EQ(pageView.value("wl_pgcnt", ""), "1");
    EXPECT_EQ(pageView.value("player_type", ""), "video");
}

TEST(MonitorRecordsOnX, ACloudVideosRequestsLeaveApiRecordsWithoutTheCookie) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "needs an X server (DISPLAY)";
    QProcess cloud;
    const QString base = e2e::startCloud(cloud, {QString("--media=") + FAKE_CLOUD_MEDIA});
    ASSERT_FALSE(base.isEmpty()) << "the stand-in cloud did not start";
    QTemporaryDir dataHome;
    auto environment = e2e::childEnvironment(e2e::Display::x11);
    environment.insert("XDG_DATA_HOME", dataHome.path());
    e2e::useCloud(environment, base);
    QProcess shell;
    e2e::startShell(shell, "drive_v4", {"--env", "daily"}, environment);

    // The API records by the path they went to.
    std::map<std::string, Json> calls;
    const auto records = waitForRecords(shell, dataHome.path(), [&](const std::vector<Json>& all) {
        for (const auto& record : all) {
            if (record.value("logType", "") != "fluapi") continue;
            const std::string address = record["data"].value("w_res", "");
            if (const auto path = address.find("/1/"); path != std::string::npos)
                calls[address.substr(path)] = record["data"];
        }
        return calls.count("/1/clouddrive/file/info") && calls.count("/1/clouddrive/file/v2/play");
    });
    e2e::stop(shell);
    e2e::stop(cloud);
    ASSERT_TRUE(calls.count("/1/clouddrive/file/info")) << "no record of the file information";
    ASSERT_TRUE(calls.count("/1/clouddrive/file/v2/play")) << "no record of the play information";
    const auto& play = calls["/1/clouddrive/file/v2/play"];
    EXPECT_EQ(play.value("w_rc", ""), "200");
    EXPECT_EQ(play.value("w_method", ""), "POST");
    EXPECT_EQ(play.value("w_res", ""), base.toStdString() + "/1/clouddrive/file/v2/play");
    // The shell's login cookie values never leave in any record.
    for (const auto& record : records) {
        const auto text = record.dump();
        for (const char* secret : {"shell-session-token", "shell-key"})
            EXPECT_EQ(text.find(secret), std::string::npos) << text;
    }
}

}  // namespace
