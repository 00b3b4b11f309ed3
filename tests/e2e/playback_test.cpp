/*
 * Runs the real shell and player as child processes on an X display and judges playback by the
 * JSON lines the shell prints. Each test starts the shell with the fixture's environment, waits on
 * a ShellLog until a given event arrives, then compares the positions of entries already read. The
 * wait has to come first, because the position search reads nothing new from the shell. For the
 * same reason a check that no error was requested covers the log only as far as it had been read
 * by then.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <set>

#include "tests/e2e/processes.h"
#include "tests/e2e/x_display.h"

using toolkit::Json;

namespace {

// The window's request for `event`, or a custom statistic `eventId`/`arg1`, at its
// position in the shell's log; -1 when it never came.
int indexOfRequest(const e2e::ShellLog& log, const std::function<bool(const Json&)>& match) {
    const auto& entries = log.entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].value("kind", "") == "request" && match(entries[i])) return static_cast<int>(i);
    }
    return -1;
}

// Looks at the event name alone, whatever the kind of entry; indexOfRequest adds the check for a
// request. The name is captured by copy, so the matcher stays valid after the argument is gone.
std::function<bool(const Json&)> event(const std::string& name) {
    return [name](const Json& e) { return e.value("event", "") == name; };
}

std::function<bool(const Json&)> factEvent(const std::string& arg1) {
    // The event name is tested first, so "data" is looked into only for entries of this event.
    return [arg1](const Json& e) {
        return e.value("event", "") == "fact.event" && e["data"].value("arg1", "") == arg1;
    };
}

std::function<bool(const Json&)> videoPlayStat() {
    return [](const Json& e) {
        return e.value("event", "") == "fact.others" && e["data"].value("eventId", "") == "12002" &&
               e["data"].value("arg1", "") == "video_play";
    };
}

// A real window with the libmpv engine: on a display, without a sound device.
class PlaybackOnX : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip here leaves out the test body, but TearDown still runs; stop() returns at once
        // for processes that were never started.
        if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "needs a display (run under xvfb-run -a)";
        m_environment = e2e::childEnvironment(e2e::Display::x11);
        m_environment.insert("PELK_MPV_HEADLESS", "1");
    }
    void TearDown() override {
        // The shell goes first, so that the cloud is not taken away from a window that is still
        // playing from it.
        e2e::stop(m_shell);
        e2e::stop(m_cloud);
    }

    // The stand-in cloud on a free port; the test environment's addresses point at it.
    void startCloud() {
        const QString origin = e2e::startCloud(m_cloud, {"--media=" + m_media.path()});
        ASSERT_FALSE(origin.isEmpty()) << "the stand-in cloud did not start";
        m_environment.insert("PELK_DAILY_CLOUD_HOST", origin);
        m_environment.insert("PELK_DAILY_WEB_HOST", origin);
    }

    // Plays `target` until the shell hears the end of the video.
    bool playToTheEnd(const QString& target, e2e::ShellLog& log) {
        e2e::startShell(m_shell, target, {"--env", "daily"}, m_environment);
        return log.waitFor(event("player.onComplete"));
    }

    QProcessEnvironment m_environment;
    QTemporaryDir m_media;
    QProcess m_cloud;
    QProcess m_shell;
};

TEST_F(PlaybackOnX, ACloudVideoPlaysToItsEnd) {
    startCloud();
    e2e::ShellLog log(m_shell);
    ASSERT_TRUE(playToTheEnd("drive_v4", log))
        << "no end of the video; the log held " << log.entries().size() << " lines";
    // Each number is the position of the first match, in the order the steps are expected to
    // happen.
    const std::vector<int> order{
        indexOfRequest(log, event("sys.cookies")), indexOfRequest(log, videoPlayStat()),
        indexOfRequest(log, factEvent("play_success")), indexOfRequest(log, event("player.onPrepared")),
        indexOfRequest(log, event("player.onComplete"))};
    for (std::size_t i = 0; i < order.size(); ++i) {
        // Presence is checked before order: with positions 3, -1, 9 the pair -1 and 9 would pass
        // as ordered although a step is missing.
        ASSERT_GE(order[i], 0) << "step " << i << " missing";
        if (i > 0) {
            EXPECT_LT(order[i - 1], order[i]) << "step " << i << " out of order";
        }
    }
    EXPECT_EQ(indexOfRequest(log, event("player.onError")), -1);
}

// Whether the middle row of `area` holds a picture rather than one flat colour.
bool showsAPicture(const QImage& area) {
    if (area.isNull()) return false;
    std::set<QRgb> colours;
    // Samples about 24 points: a width of 960 gives a step of 40 and x = 0, 40, ... 920. Below 24
    // pixels the division gives 0, and the lower bound of 1 keeps the loop moving.
    for (int x = 0; x < area.width(); x += std::max(1, area.width() / 24))
        colours.insert(area.pixel(x, area.height() / 2));
    return colours.size() > 4;
}

TEST_F(PlaybackOnX, AVideoWithoutSoundShowsItsPictureInTheWindowToItsEnd) {
    e2e::ShellLog log(m_shell);
    e2e::startShell(m_shell, e2e::silentClip(), {"--size", "960x540"}, m_environment);
    ASSERT_TRUE(log.waitFor(event("player.onStart")));
    const auto window = e2e::playerWindow();
    ASSERT_TRUE(window.found) << "no window of class pelk_player on the X server";
    // The middle band of the window, where the picture is whatever the controls do.
    const QRect band(window.geometry.x(), window.geometry.center().y() - 40, window.geometry.width(), 80);
    QImage seen;
    // The null image fails showsAPicture, so the first grab always takes place; the loop then ends
    // at the first picture or after 50 grabs.
    for (int attempt = 0; attempt < 50 && !showsAPicture(seen); ++attempt) seen = e2e::grabScreen(band);
    EXPECT_TRUE(showsAPicture(seen)) << "the window shows no picture";
    EXPECT_TRUE(log.waitFor(event("player.onComplete"))) << "no end of the video";
    EXPECT_EQ(indexOfRequest(log, event("player.onError")), -1);
}

TEST_F(PlaybackOnX, ALocalFilePlaysToItsEnd) {
    e2e::ShellLog log(m_shell);
    // No cloud is started here, since the target is a local path.
    ASSERT_TRUE(playToTheEnd(e2e::sampleClip(), log))
        << "no end of the video; the log held " << log.entries().size() << " lines";
    EXPECT_LT(indexOfRequest(log, event("player.onPrepared")),
              indexOfRequest(log, event("player.onComplete")));
    EXPECT_EQ(indexOfRequest(log, event("player.onError")), -1);
}

}  // namespace

namespace {

std::function<bool(const Json&)> shortcutStat(const std::string& shortcutType) {
    // Reuses factEvent as the first condition, so the nested "data" is read only for shortcut
    // statistics.
    return [shortcutType](const Json& e) {
        return factEvent("shortcut")(e) && e["data"]["data"].value("shortcut_type", "") == shortcutType;
    };
}

TEST_F(PlaybackOnX, KeysTypedOnTheDisplayReachTheShortcuts) {
    if (QStandardPaths::findExecutable("xdotool").isEmpty()) GTEST_SKIP() << "needs xdotool";
    e2e::ShellLog log(m_shell);
    e2e::startShell(m_shell, e2e::sampleClip(), {}, m_environment);
    ASSERT_TRUE(log.waitFor(event("player.onPrepared")));
    ASSERT_TRUE(e2e::inPlayerWindow({"key", "Up", "Return"}));
    // Waits only move forward through the log, so these two lines also require the volume
    // statistic to come before the fullscreen one, as the keys were sent.
    EXPECT_TRUE(log.waitFor(shortcutStat("volume"))) << "the volume key did not arrive";
    EXPECT_TRUE(log.waitFor(shortcutStat("enter_fullscreen"))) << "the enter key did not arrive";
}

}  // namespace
