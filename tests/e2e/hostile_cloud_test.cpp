#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <optional>

#include "tests/e2e/process_memory.h"
#include "tests/e2e/processes.h"

using e2e::Json;

namespace {

constexpr const char* kPlayPath = "/1/clouddrive/file/v2/play";

// What bounds one play-information request: its overall deadline (connect and receive
// time-outs together), three retries, and the retries' waits of 1, 2 and 3 s.
constexpr qint64 kRequestDeadlineMs = 30000;
constexpr qint64 kRetriedWithinMs = 4 * kRequestDeadlineMs + 6000;
// Start-up, the file information and a loaded machine, on top.
constexpr qint64 kSlackMs = 30000;

bool isRequest(const Json& entry, const std::string& event) {
    return entry.value("kind", "") == "request" && entry.value("event", "") == event;
}

bool isFactEvent(const Json& entry, const std::string& name) {
    return isRequest(entry, "fact.event") && entry["data"].value("arg1", "") == name;
}

// The start statistic of the engine player: sent once the play information has loaded
// or failed.
bool isVideoPlayStat(const Json& entry) {
    return isRequest(entry, "fact.others") && entry["data"].value("eventId", "") == "12002" &&
           entry["data"].value("arg1", "") == "video_play";
}

// One player window against a stand-in cloud, its monitoring records in a folder of its own.
struct Window {
    QProcess cloud;
    QProcess shell;
    QTemporaryDir dataHome;
    std::unique_ptr<e2e::ShellLog> log;

    void start(const QString& media, const QStringList& cloudOptions) {
        const QString origin = e2e::startCloud(cloud, QStringList{"--media=" + media} + cloudOptions);
        ASSERT_FALSE(origin.isEmpty()) << "the stand-in cloud did not start";
        auto environment = e2e::childEnvironment();
        environment.insert("PELK_DAILY_CLOUD_HOST", origin);
        environment.insert("PELK_DAILY_WEB_HOST", origin);
        environment.insert("XDG_DATA_HOME", dataHome.path());
        e2e::startShell(shell, "drive_v4", {"--env", "daily"}, environment);
        log = std::make_unique<e2e::ShellLog>(shell);
    }
    ~Window() {
        e2e::stop(shell);
        e2e::stop(cloud);
    }

    // The monitoring records the player has written so far, one JSON object a line.
    std::vector<Json> monitorRecords() const { return e2e::monitorRecords(dataHome.path()); }
    // Whether the player reported the play information failing as a request failure.
    bool reportedPlayInfoFailure() const {
        for (const auto& record : monitorRecords()) {
            const auto& data = record.contains("data") ? record["data"] : record;
            if (data.value("msg", "") == "播放信息加载失败" && data.value("c1", "") == "40200") return true;
        }
        return false;
    }
};

struct Hostile {
    const char* name;
    const char* trickle;
    qint64 withinMs;
};

// The play reply drips, stalls, never ends or runs to 50 MB: each window gives up within
// the request's deadlines and retries, reports the failure, and stays about as small as
// a window that plays. Real processes on the real clock, all at once.
TEST(HostileCloud, PlayInformationThatNeverArrivesWholeFailsInTimeAndInLittleMemory) {
    const Hostile hostile[] = {
        {"endless", "endless", kRequestDeadlineMs + kSlackMs},
        {"50 MB", "huge", kRequestDeadlineMs + kSlackMs},
        {"stall", "stall", kRetriedWithinMs + kSlackMs},
        {"drip", "drip", kRetriedWithinMs + kSlackMs},
    };
    QTemporaryDir media;
    Window normal;
    normal.start(media.path(), {});
    std::vector<std::unique_ptr<Window>> windows;
    QElapsedTimer clock;
    clock.start();
    for (const auto& h : hostile) {
        windows.push_back(std::make_unique<Window>());
        windows.back()->start(media.path(), {QString("--trickle=%1:POST:%2").arg(h.trickle, kPlayPath)});
    }

    ASSERT_TRUE(normal.log->waitFor([](const Json& e) { return isFactEvent(e, "play_success"); }));
    ASSERT_TRUE(normal.log->waitFor([](const Json& e) { return isRequest(e, "player.onComplete"); }));
    const auto normalPeak = e2e::peakMemoryKiB(e2e::childNamed(normal.shell, "pelk_player"));
    ASSERT_TRUE(normalPeak) << "no peak memory of the playing window";

    for (std::size_t i = 0; i < std::size(hostile); ++i) {
        const auto& h = hostile[i];
        auto& window = *windows[i];
        SCOPED_TRACE(h.name);
        const auto left = std::max<qint64>(h.withinMs - clock.elapsed(), 1);
        ASSERT_TRUE(window.log->waitFor(isVideoPlayStat, static_cast<int>(left)))
            << "the play information did not end within " << h.withinMs << " ms";
        const auto player = e2e::childNamed(window.shell, "pelk_player");
        const auto peak = e2e::peakMemoryKiB(player);
        ASSERT_TRUE(peak);
        std::printf("%s: play information ended after %lld ms, peak %lld MiB (a normal play: %lld MiB)\n",
                    h.name, static_cast<long long>(clock.elapsed()), static_cast<long long>(*peak / 1024),
                    static_cast<long long>(*normalPeak / 1024));
        EXPECT_LT(*peak, *normalPeak + 100 * 1024)
            << "peak " << *peak / 1024 << " MiB against " << *normalPeak / 1024 << " MiB for a normal play";
        for (const auto& entry : window.log->entries()) EXPECT_FALSE(isFactEvent(entry, "play_success"));
        // The record is written off the UI thread: it may come a moment later.
        QDeadlineTimer recorded(10000);
        while (!window.reportedPlayInfoFailure() && !recorded.hasExpired())
            window.shell.waitForReadyRead(100);
        EXPECT_TRUE(window.reportedPlayInfoFailure()) << "no failure record with code 40200";
    }
}

}  // namespace
