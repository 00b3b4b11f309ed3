/*
 * Calls the monitor plugin over its method channel, as the app would, and reads back the file it
 * writes. Reports become JSON lines in the order they were sent, malformed reports and unknown
 * methods come back as errors, and the channel is free again once the plugin is destroyed. Each
 * test has its own temporary directory and needs a live plugin before it calls.
 */
#include "plugins/app_monitor_plugin.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "tests/support/probe.h"
#include "tests/support/test_env.h"
#include "tests/support/wait_for.h"
#include "toolkit/channels/method_channel.h"
#include "toolkit/core/errors.h"
#include "toolkit/json/json_parse.h"

using toolkit::Json;

namespace {

const toolkit::MethodChannel& appSide() {
    static const toolkit::MethodChannel channel(plugins::AppMonitorPlugin::kChannel);
    return channel;
}

// Parses each line on its own and skips empty ones, since the newline after the last record leaves
// an empty piece when the text is split.
std::vector<Json> linesOf(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    std::vector<Json> lines;
    for (const auto& line : file.readAll().split('\n')) {
        if (!line.isEmpty()) lines.push_back(toolkit::parseJson(line.toStdString()));
    }
    return lines;
}

TEST(AppMonitorPlugin, AnswersInitAndAppendsEachReportAsOneJsonLine) {
    QTemporaryDir dir;
    // The folder "sub" does not exist yet, so the plugin has to create it.
    const QString path = dir.filePath("sub/records.jsonl");
    plugins::AppMonitorPlugin plugin(path);
    EXPECT_EQ(testenv::waitFor(appSide().invokeMethod("init", Json{{"appId", "x"}})), Json());

    const Json first = {{"logType", "fluidx"}, {"data", {{"msg", "第一"}, {"category", "110"}}}};
    const Json second = {{"logType", "flupv"}, {"data", Json::object()}};
    testenv::waitFor(appSide().invokeMethod("brelReport", first));
    testenv::waitFor(appSide().invokeMethod("brelReport", second));
    // The file is complete only after the flush, so it comes before any reading.
    plugin.flush();

    EXPECT_EQ(linesOf(path), (std::vector<Json>{first, second}));
    EXPECT_EQ(plugin.droppedLines(), 0u);
}

TEST(AppMonitorPlugin, RejectsMalformedReportsAndUnknownMethods) {
    QTemporaryDir dir;
    plugins::AppMonitorPlugin plugin(dir.filePath("records.jsonl"));
    // This report has a logType but no data, which makes it malformed.
    auto bad = probe::observe(appSide().invokeMethod("brelReport", Json{{"logType", "x"}}));
    auto unknown = probe::observe(appSide().invokeMethod("flushAll"));
    testenv::clock().flush();
    EXPECT_TRUE(probe::holds<toolkit::PlatformException>(bad->error));
    EXPECT_TRUE(unknown->failed());
    plugin.flush();
    // QFile::size() is 0 for an empty and for an absent file, so either outcome passes.
    EXPECT_EQ(QFile(dir.filePath("records.jsonl")).size(), 0);
}

TEST(AppMonitorPlugin, LeavesTheChannelWhenDestroyed) {
    // The plugin lives only inside the inner braces, so the call after them finds no handler.
    QTemporaryDir dir;
    { plugins::AppMonitorPlugin plugin(dir.filePath("records.jsonl")); }
    auto reply = probe::observe(appSide().invokeMethod("init"));
    testenv::clock().flush();
    EXPECT_TRUE(probe::holds<toolkit::MissingPluginException>(reply->error));
}

}  // namespace
